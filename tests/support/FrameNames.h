#pragma once
// What assistive technology reads as the name of each frame of a window.
// Qt names a widget that has no accessible name of its own after the title
// of the group box it stands in, and does so before a nested group box's own
// title: a frame inside another would be read by the outer frame's title.
#include <string>
#include <vector>

class QWidget;

namespace testing_support {

// One line per frame of `window` (a group box, or a plain frame or panel
// that holds controls) that a screen reader would read by the title of a
// frame around it, or a group box read by no name at all: the frame's place
// in the window, its class, its own title and the name read.
std::vector<std::string> misnamedFrames(QWidget* window);

// One line per control of `window` a user can reach that has no name of its
// own and would be read by the title of the frame it stands in, while that
// frame holds other controls too: among them the title says nothing of
// which control it is.
std::vector<std::string> misnamedControls(QWidget* window);

}  // namespace testing_support
