#include "quillet/panels/halder/HalderReadFlags.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/ScrolledPage.h"
#include "quillet/core/QuilletApp.h"
#include "quillet/panels/common/BitCellRow.h"
#include "quillet/panels/common/FormActivation.h"
#include "quillet/panels/halder/HalderFlagReads.h"
#include "quillet/panels/halder/HalderTransfer.h"

namespace quillet {

HalderReadFlags::HalderReadFlags(QuilletApp& app, std::function<void()> updateSpiWordSent)
    : app_(app), updateSpiWordSent_(std::move(updateSpiWordSent)) {
  setWindowTitle("Halder Flags");
  setAccessibleName("Halder Flags");

  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  Btn_Read_All_Flags = new QPushButton("Read All", page);
  Btn_Read_All_Flags->setObjectName("Btn_Read_All_Flags");
  Btn_Read_All_Flags->setAccessibleName("Read All");
  connect(Btn_Read_All_Flags, &QPushButton::clicked, this, [this] { Btn_Read_All_Flags_Click(); });
  layout->addWidget(Btn_Read_All_Flags, 0, Qt::AlignLeft);

  // One frame per caption; the two CAN01 rows share theirs.
  QGroupBox* frame = nullptr;
  for (const auto& read : halder::FlagWindowReads()) {
    const halder::FlagRow& row = *read.row;
    if (!frame || frame->title().toStdString() != read.frame) {
      frame = new QGroupBox(QString::fromStdString(read.frame), page);
      new QVBoxLayout(frame);
      layout->addWidget(frame);
    }
    auto* cells = new BitCellRow(row.captions, frame);
    cells->setObjectName(QString::fromStdString(row.name));
    cells->setAccessibleName(QString::fromStdString(row.name).replace('_', ' '));
    cells->setClickable(false);
    cells->setCellSize({58, 48});
    for (int i : row.hidden) cells->setCellHidden(i, true);
    frame->layout()->addWidget(cells);
    frame->layout()->setAlignment(cells, Qt::AlignLeft);
    cellRows_[row.name] = cells;
  }
  layout->addStretch();
  platform::setScrolledPage(this, page);

  // Owned by the window; its deactivation restores nothing.
  new FormActivation(
      this, [this] { Form_Activate(); }, nullptr);
}

HalderReadFlags::~HalderReadFlags() = default;

void HalderReadFlags::Form_Load() { SetHalderDeviceParameters(app_); }
void HalderReadFlags::Form_Activate() { SetHalderDeviceParameters(app_); }

void HalderReadFlags::Btn_Read_All_Flags_Click() {
  // No read depends on another: all seven go out, back to back, and the
  // panel's sent-word caption shows only the last. A read that fails has
  // said so; the rest would fail the same way and are not tried.
  const auto& reads = halder::FlagWindowReads();
  const FailedWordWatch watch(app_.engine);
  for (std::size_t k = 0; k < reads.size() && !watch.failed(); ++k) {
    const halder::FlagRow& row = *reads[k].row;
    const bool last = k + 1 == reads.size();
    const bool sent = SendHalderTransfer(
        app_,
        [&row](std::vector<Integer>& w) { halder::BuildWord(w, halder::Command::Flags, row.address, row.extraData); },
        last ? updateSpiWordSent_ : std::function<void()>{});
    if (!sent) continue;
    const std::vector<Integer>& reply = app_.g.WordReceived;
    cells(row.name)->change([&](CellRow& c) { c.paintFrom(reply, row.count()); });
  }
}

}  // namespace quillet
