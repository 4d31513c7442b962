// The PelmarC panel's control of the adapter's watchdog refresh: its
// period set on the bar, rescaled by the TIMCR prescaler, or derived from
// the watchdog resistor in the watchdog-clear view.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include "quillet/core/QuilletApp.h"
#include "quillet/panels/strand_pelmar/PanelWidgets.h"
#include "quillet/panels/strand_pelmar/PelmarC.h"
#include "quillet/panels/strand_pelmar/PelmarCWatchdogPeriod.h"

namespace quillet {

using namespace pelmarc;

void PelmarC::wd_time_Change() {
  wd_aff[0]->setText(QString::fromStdString(periodCaption(wd_time->value())));
  // Every change tells the adapter, also while the refresh is off.
  app_.senders.send_wd_PelmarC(wd_en[0]->isChecked() ? 1 : 0);
}

void PelmarC::OptTimcr_Click(int index) {
  if (index == 0) WakeUpModeOpt[2]->setChecked(true);
  const int factor = prescalerFactor(selectedIndex(OptTimcr, 0, 7));
  const Rescale r = rescalePeriod(wd_time->value(), WdPrescalerFactor, factor);
  WdBasePeriod = r.basePeriod;
  WdPrescalerFactor = factor;
  wd_time->setValue(r.period);
}

void PelmarC::CmdSelectWDClear_Click() {
  if (!OptTimcr[0]->isChecked()) OptTimcr[0]->setChecked(true);
  Frame32->show();
  showNormalView(false);
}

void PelmarC::Command7_Click() {
  Frame32->hide();
  showNormalView(true);
}

void PelmarC::WDConfResistor_Change() {
  const auto period = resistorPeriod(WDConfResistor->text().toStdString());
  if (!period) return;
  WDPeriod->setText(QString::fromStdString(clearPeriodCaption(period->clearPeriodMs)));
  wd_time->setValue(period->barValue);
}

}  // namespace quillet
