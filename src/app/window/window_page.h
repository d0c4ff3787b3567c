#pragma once
#include <array>

namespace kelvara::gui {

// The window's pages, in the order of their tabs in PageControl1.
enum class WindowPage { Kelvara, InputsOutputs, YtRecorder, XyRecorder, BitRecorder, Program };

inline constexpr int PageCount = 6;
inline constexpr std::array<WindowPage, PageCount> AllPages{WindowPage::Kelvara,     WindowPage::InputsOutputs,
                                                            WindowPage::YtRecorder,  WindowPage::XyRecorder,
                                                            WindowPage::BitRecorder, WindowPage::Program};

constexpr int TabIndex(WindowPage page) { return static_cast<int>(page); }

// The page of a tab index, or none outside the six.
constexpr bool PageOfTab(int index, WindowPage& page) {
    if (index < 0 || index >= PageCount) return false;
    page = AllPages[static_cast<size_t>(index)];
    return true;
}

} // namespace kelvara::gui
