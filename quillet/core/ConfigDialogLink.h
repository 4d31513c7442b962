#pragma once
// What the main window and start-up need of the configuration dialog, which
// lives in a layer above them and registers itself at start.

namespace quillet {

enum class DialogLayout { Usb, Parallel };

class ConfigDialogLink {
 public:
  virtual ~ConfigDialogLink() = default;
  virtual void touch() = 0;   // load it (hidden) when not loaded
  virtual void hide() = 0;
  virtual void show() = 0;    // modeless: the main window stays usable
  virtual void unload() = 0;
  virtual bool loaded() const = 0;

  // ChkSerialPort, "Use USB instead of Parallel Port".
  virtual bool usbChecked() = 0;
  virtual void checkUsbAndRunClick() = 0;      // check it and run chkSerialPort_Click
  virtual void uncheckAndDisableUsb() = 0;
  virtual void applyLayout(DialogLayout layout) = 0;

  // The log option "log forever" (optLogForever) is selected.
  virtual bool logForeverSelected() = 0;

  // Selects the SPI-type tab `type` (1..8) and runs TabStripSPItype_Click,
  // so the dialog shows the type in force and holds it as its pending type
  // (the device panels that force a type do this).
  virtual void selectSpiTypeTab(int type) = 0;

  virtual void SetDefaults() = 0;
  virtual void cmdApply_Click() = 0;
};

}  // namespace quillet
