#pragma once

class QWidget;

namespace talvo {

// Enables or disables the input controls inside a container, at any depth:
// plain line edits become read-only (their text stays readable), other input
// controls (numeric and multi-line edits, buttons, check and radio boxes,
// combo and date boxes, grids) are enabled or disabled. Labels, panels and
// group boxes are left as they are and only searched for controls.
void HabilitaControles(QWidget* container, bool habilitar);

} // namespace talvo
