#pragma once
// Kelvo's main window, "Kelvo Manager": it holds all of Kelvo's data, lets
// the user choose the personality and the source file, shows the memory
// map, and runs the device operations, the checksum and the other windows.
#include <QDialog>
#include <memory>

#include "kelvo/core/Flows.h"
#include "kelvo/formats/KelvoData.h"
#include "platform/base/Platform.h"

class QComboBox;
class QProgressBar;
class QPushButton;

namespace kelvo {

class CStatusBar1;
class CStatusBar2;
class MemoryMapView;

inline constexpr const char* kManagerTitle = "Kelvo Manager";

class CManagerDlg : public QDialog, private FlowView {
 public:
  explicit CManagerDlg(platform::Platform& platform, QWidget* parent = nullptr);
  ~CManagerDlg() override;

  // Start-up: the system-menu entry, the icon, the status texts, the map's
  // rectangles, then the personality dialog at once.
  void OnInitDialog();

  // Handlers.
  void OnSysCommand(int command);
  void OnSelectPersonality();  // "..."
  void OnSelectSourceFile();   // "Select File.."
  void OnBlankCheck();
  void OnVerify();
  void OnProgram();
  void OnEraseFlash();
  void OnCheckSum();
  void OnSetup();
  void OnMemory();
  void OnHelp();

  // What the window holds and shows, for the other windows and for tests.
  KelvoData& data() { return *data_; }
  platform::Platform& platform() { return platform_; }
  QComboBox* personalityList() const { return personalityList_; }
  QComboBox* sourceList() const { return sourceList_; }
  QProgressBar* progressBar() const { return progress_; }
  CStatusBar1* statusBar() const { return status_; }
  CStatusBar2* addressBar() const { return address_; }
  MemoryMapView* mapView() const { return map_; }
  QPushButton* button(const QString& caption) const;
  MapOperation mapOperation() const { return operation_; }
  bool redrawOnPaint() const { return redrawOnPaint_; }

  // The system menu's About entry.
  static constexpr int kAboutCommand = 16;
  static constexpr const char* kAboutText = "&About Kelvo...";

 private:
  FlowContext flowContext() { return {*data_, *platform_.dialogs, *this}; }

  // FlowView
  void setProgress(unsigned percent) override;
  void setActionText(const std::string& text) override;
  void setResultText(const std::string& text) override;
  void setAddressText(const std::string& text) override;
  void drawMemoryMap() override;
  void setMapOperation(MapOperation operation) override;
  void setRedrawOnPaint(bool on) override;
  void fillMapRange(std::uint32_t start, std::uint32_t end) override;
  void setWaitCursor(bool on) override;

  void buildWindow();

  platform::Platform& platform_;
  std::unique_ptr<KelvoData> data_;
  MapOperation operation_ = MapOperation::None;
  bool redrawOnPaint_ = false;

  QComboBox* personalityList_ = nullptr;
  QComboBox* sourceList_ = nullptr;
  QProgressBar* progress_ = nullptr;
  CStatusBar1* status_ = nullptr;
  CStatusBar2* address_ = nullptr;
  MemoryMapView* map_ = nullptr;
};

}  // namespace kelvo
