// The change-PIN dialog under a PIN policy: six traffic lights over their
// titles, with the rules in their tooltips, and the verdict below them.
#include "ChangePinDialog.h"

#include "ByteBuffer.h"
#include "PinPolicy.h"
#include "PinPrompt.h"
#include "PinText.h"
#include "Translate.h"

namespace {

// No check returns it: the first evaluation of an enabled check always shows
// its result.
constexpr uint32_t kNotEvaluated = 0x6985;

const wxColour kVerdictMet(34, 139, 34);
const wxColour kVerdictMissing(255, 0, 0);

wxString VerdictText(bool met)
{
    return met ? Tr("The informed password is correct and fullfilled all the password policy requirements !")
               : Tr("Warning ! Click on the red ball to check what are the password requirements missing !");
}

} // namespace

// The grid has two rows and fills row by row: the six lights go in first and the six titles after
// them, which puts each title under its own light. Lights and titles must both keep the order of
// the Light enum. m_policy must not be null here.
wxBoxSizer* CChangePinDialog::CreatePolicyColumn()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxGridSizer(2, kLightCount, 0, 0);
    const wxString titles[kLightCount] = {Tr("Length"),          Tr("Equality"),   Tr("Distance"),
                                          Tr("Diversification"), Tr("Similarity"), Tr("Restriction")};
    for (int light = 0; light < kLightCount; ++light) {
        m_lights[light] = CreateTrafficLight(this, LightState::Off);
        // ShowLight draws nothing when the recorded state equals the requested one, so the record
        // has to start as the state the bitmap was created with.
        m_lightStates[light] = LightState::Off;
        grid->Add(m_lights[light], 0, wxLEFT | wxBOTTOM | wxALIGN_CENTER, 5);
    }
    // These colours match the initial flags, m_minOk false and m_equalOk true. EvaluatePolicy
    // recolours both lights only when it is told that a rule flag changed, so a start that
    // disagreed with the flags would stay visible until then.
    ShowLight(kLength, LightState::Red,
              FormatCount(TrFormat("PIN length between %d and %d bytes"), m_minLen, m_maxLen));
    ShowLight(kEquality, LightState::Green, Tr("New PIN equal to confirmed new PIN"));

    const wxString blankLine = wxS("\n\n");
    // Entry i belongs to light i + 2: m_ruleTips[0] to kDistance, m_ruleTips[3] to kRestriction.
    // The blank line separates the rule from the reason that ShowCheck appends on a failure.
    m_ruleTips[0] = m_policy->DescribeDistance() + blankLine;
    m_ruleTips[1] = m_policy->DescribeClasses() + blankLine;
    m_ruleTips[2] = m_policy->DescribeHistory() + blankLine;
    m_ruleTips[3] = m_policy->DescribeRestriction() + blankLine;
    m_lastDistanceCode = kNotEvaluated;
    m_lastClassesCode = kNotEvaluated;
    m_lastRestrictionCode = kNotEvaluated;
    ShowLight(kDistance, LightState::Off, m_ruleTips[0]);
    ShowLight(kDiversification, LightState::Off, m_ruleTips[1]);

    // The token alone checks the history: its light is set once.
    if (!(m_policy->checks & kPolicyHistory))
        ShowLight(kSimilarity, LightState::Off, Tr("Pin History checking policy is disabled."));
    else if (m_policy->historySize == 0)
        ShowLight(kSimilarity, LightState::Green, Tr("History checking policy log is empty."));
    else
        ShowLight(kSimilarity, LightState::Yellow, m_ruleTips[2]);

    if (m_policy->restrictionSet.Size() != 0)
        ShowLight(kRestriction, LightState::Off, m_ruleTips[3]);
    else
        ShowLight(kRestriction, LightState::Off, Tr("Character restriction policy is disabled."));

    for (const wxString& title : titles)
        grid->Add(NewStaticText(this, title), 0, wxLEFT | wxBOTTOM | wxALIGN_CENTER, 5);
    column->Add(grid, 0, wxLEFT | wxBOTTOM | wxALIGN_CENTER, 5);

    m_verdict = NewStaticText(this, wxString());
    m_verdict->SetFont(m_verdict->GetFont().Bold());
    // Room for either verdict: the label changes without a new layout.
    wxSize room;
    for (bool met : {true, false}) {
        const wxSize extent = m_verdict->GetTextExtent(VerdictText(met));
        // IncTo takes the larger width and the larger height separately: extents of 300x15 and
        // 280x17 make room for 300x17.
        room.IncTo(extent);
    }
    m_verdict->SetMinSize(room);
    column->Add(m_verdict, 0, 0, 0);
    return column;
}

// Accepts takes no arguments, so the rule flags and all three result codes must be stored before
// it is asked. Its one answer drives both the verdict and the OK button, which keeps the two from
// disagreeing.
void CChangePinDialog::EvaluatePolicy(bool ruleFlagsChanged, const wxString& newPin)
{
    if (ruleFlagsChanged) {
        ShowLight(kLength, m_minOk && m_maxOk ? LightState::Green : LightState::Red);
        ShowLight(kEquality, m_equalOk ? LightState::Green : LightState::Red);
    }

    // Each check and each text gets a copy of its own; the bytes are wiped
    // when the last copy goes.
    const CPinUtf8 utf8(newPin);
    const ByteBuffer bytes(utf8.Data(), utf8.Size());
    const ByteBuffer noBytes;

    // A check that is switched off counts as passed: its code stays kPolicyOk and its light is
    // left as CreatePolicyColumn set it.
    m_lastDistanceCode = kPolicyOk;
    if (m_policy->checks & kPolicyDistance) {
        m_lastDistanceCode = m_policy->CheckDistance(bytes);
        ShowCheck(kDistance, m_ruleTips[0], m_lastDistanceCode, noBytes);
    }
    m_lastClassesCode = kPolicyOk;
    if (m_policy->checks & kPolicyClasses) {
        m_lastClassesCode = m_policy->CheckClasses(bytes);
        // Of the three checks, only this one hands the PIN's bytes on for the wording of its
        // reason; the other two pass an empty buffer.
        ShowCheck(kDiversification, m_ruleTips[1], m_lastClassesCode, bytes);
    }
    m_lastRestrictionCode = kPolicyOk;
    // An empty set counts as passed even with the flag on, in line with the "disabled" tip that
    // CreatePolicyColumn gives the light in that case.
    if ((m_policy->checks & kPolicyRestriction) && m_policy->restrictionSet.Size() != 0) {
        m_lastRestrictionCode = m_policy->CheckRestriction(bytes);
        // The reason names the offending character, which may change while
        // the code (its position) stays.
        ShowCheck(kRestriction, m_ruleTips[3], m_lastRestrictionCode, noBytes);
    }

    const bool met = Accepts();
    ShowVerdict(met);
    EnableOk(met);
}

void CChangePinDialog::ShowCheck(Light light, const wxString& rule, uint32_t code, const ByteBuffer& pin)
{
    if (code == kPolicyOk)
        ShowLight(light, LightState::Green, rule);
    else
        ShowLight(light, LightState::Red, rule + m_policy->DescribeResult(code, pin));
}

void CChangePinDialog::ShowLight(Light light, LightState state)
{
    if (m_lightStates[light] == state)
        return;
    SetTrafficLight(m_lights[light], state);
    m_lightStates[light] = state;
}

void CChangePinDialog::ShowLight(Light light, LightState state, const wxString& tip)
{
    ShowLight(light, state);
    // Compared apart from the colour, since a light can stay red while the reason for it changes
    // from one keystroke to the next.
    if (m_lights[light]->GetToolTipText() != tip)
        m_lights[light]->SetToolTip(tip);
}

void CChangePinDialog::ShowVerdict(bool met)
{
    const Verdict verdict = met ? Verdict::Met : Verdict::Missing;
    // m_verdictShown starts as None, so the first call always writes a text; later calls touch the
    // label only when the answer flips.
    if (m_verdictShown == verdict)
        return;
    m_verdictShown = verdict;
    m_verdict->SetForegroundColour(met ? kVerdictMet : kVerdictMissing);
    m_verdict->SetLabelText(VerdictText(met));
}
