// Templates, control ids and help panels of the decrement table dialogs. No dependencies, so
// the view can tell these dialogs' controls apart.
#pragma once
#include <cstdint>

namespace decrements {

namespace tsel {  // the inspect and print selections
inline constexpr std::uint16_t InspectTemplate = 9200;
inline constexpr std::uint16_t PrintTemplate = 9208;
inline constexpr std::uint16_t Prompt = 206;
inline constexpr std::uint16_t List = 207;
inline constexpr std::uint16_t Ok = 1;
inline constexpr std::uint16_t Cancel = 2;
inline constexpr std::uint16_t Help = 998;
inline constexpr std::uint16_t InspectPanel = 2107;
inline constexpr std::uint16_t PrintPanel = 2704;
}  // namespace tsel

namespace tdisp {  // the table display
inline constexpr std::uint16_t Template = 8003;
inline constexpr std::uint16_t FirstLabel = 301;  // label of the k-th age: 300 + k
inline constexpr std::uint16_t FirstField = 601;  // field of the k-th age: 600 + k
inline constexpr int MaxAges = 120;
inline constexpr std::uint16_t Separator = 205;
inline constexpr std::uint16_t Ok = 1;
inline constexpr std::uint16_t Cancel = 2;
inline constexpr std::uint16_t Print = 3;
inline constexpr std::uint16_t Help = 998;
inline constexpr std::uint16_t Properties = 4;  // Alt+Enter: the table's properties
inline constexpr std::uint16_t Panel = 2705;
inline constexpr std::uint16_t EndForProperties = 3;  // the dialog's end code that asks for them
}  // namespace tdisp

namespace tprop {  // the table properties
inline constexpr std::uint16_t Template = 8002;
inline constexpr std::uint16_t TitleLabel = 801;
inline constexpr std::uint16_t Title = 701;
inline constexpr std::uint16_t KeyLabel = 802;
inline constexpr std::uint16_t Key = 702;
inline constexpr std::uint16_t TypeLabel = 803;
inline constexpr std::uint16_t Type = 703;
inline constexpr std::uint16_t MinAgeLabel = 804;
inline constexpr std::uint16_t MinAge = 704;
inline constexpr std::uint16_t MaxAgeLabel = 805;
inline constexpr std::uint16_t MaxAge = 705;
inline constexpr std::uint16_t FormatGroup = 806;
inline constexpr std::uint16_t Regular = 706;
inline constexpr std::uint16_t SelectUltimate = 707;
inline constexpr std::uint16_t ProtectionGroup = 807;
inline constexpr std::uint16_t NormalAccess = 708;
inline constexpr std::uint16_t Protected = 709;
inline constexpr std::uint16_t SexGroup = 808;
inline constexpr std::uint16_t General = 710;
inline constexpr std::uint16_t Male = 711;
inline constexpr std::uint16_t Female = 712;
inline constexpr std::uint16_t Ok = 1;
inline constexpr std::uint16_t Cancel = 2;
inline constexpr std::uint16_t Help = 998;
inline constexpr std::uint16_t Panel = 2108;
}  // namespace tprop

}  // namespace decrements
