#pragma once
// The filters of Kelvo's file dialogs.
#include "platform/base/Dialogs.h"

namespace kelvo {

inline constexpr const char* kPersonalityFilter = "Personal File(*.imp)|*.imp|All Files (*.*)|*.*||";
inline constexpr const char* kSRecordFilter = "S-Record File(*.s19)|*.s19|All Files (*.*)|*.*||";

// A file dialog with this filter.
inline platform::FileDialogRequest FileFilter(const char* filter) {
  platform::FileDialogRequest request;
  request.filter = filter;
  return request;
}

}  // namespace kelvo
