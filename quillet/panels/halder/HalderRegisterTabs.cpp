// The register tabs built on the common pattern: a frame with the
// register's cells and its Read, Write and "> Seq" buttons, the frames of
// its option groups and combo boxes, its flag rows and a note. The INIT,
// SPE_MODE and MODE tabs add their own buttons here too.
#include <QButtonGroup>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "quillet/core/QuilletApp.h"
#include "quillet/panels/common/BitCellRow.h"
#include "quillet/panels/common/ChoiceCombo.h"
#include "quillet/panels/halder/Halder.h"
#include "quillet/panels/halder/HalderRegisters.h"

namespace quillet {

using halder::Command;

namespace {

// Long option captions go on several lines.
QString wrapped(const std::string& caption, int width = 70) {
  // A caption no longer than the width comes back unchanged, as one line.
  if (static_cast<int>(caption.size()) <= width) return QString::fromStdString(caption);
  QString out, line;
  for (const QString& word : QString::fromStdString(caption).split(' ')) {
    // Wrapping is greedy: a line breaks before the word that would push it past the width. The
    // first word of a line is never broken, so a word longer than the width stays whole on its own
    // line.
    if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
      out += line + '\n';
      line.clear();
    }
    line += (line.isEmpty() ? "" : " ") + word;
  }
  return out + line;
}

// Layouts are created on demand up to `index`. A frame in column 2 therefore also creates columns
// 0 and 1, even if they stay empty.
QVBoxLayout* column(std::vector<QVBoxLayout*>& columns, int index) {
  while (static_cast<int>(columns.size()) <= index) columns.push_back(new QVBoxLayout);
  return columns[index];
}

}  // namespace

// Throws std::out_of_range from map::at for an address that has no pattern tab.
const halder::RegisterTab& Halder::patternTab(int address) const { return halder::RegisterTabOf(address); }

// The order matters here. The SPE_MODE mode-selection frame goes into column 0 before the option
// and combo frames, so it sits above them. The MODE wake-up and refresh frames go into column 1
// after them, so they sit below.
QWidget* Halder::buildPatternTab(int address) {
  const halder::RegisterTab& tab = patternTab(address);
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  v->addWidget(buildRegisterFrame(tab, page));

  std::vector<QVBoxLayout*> columns;
  if (address == halder::kSpeMode) column(columns, 0)->addWidget(buildModeSelectionFrame(page));
  buildOptionFrames(tab, page, columns);
  buildComboFrames(tab, page, columns);
  if (address == halder::kMode) {
    QVBoxLayout* right = column(columns, 1);
    auto* wake = new QGroupBox("Wake up via SPI write", page);
    auto* wakeRow = new QHBoxLayout(wake);
    wakeRow->addWidget(
        addButton("Btn_Wakeup_Via_SPI_Write", "Send", wake, [this] { Btn_Wakeup_Via_SPI_Write_Click(); }));
    wakeRow->addWidget(addSeqButton("Btn_Seq_Wakeup_Via_SPI_Write", "Wakeup Via SPI Write", wake,
                                    [this] { appendSequenceRow("Wakeup Via SPI Write", ""); }));
    right->addWidget(wake);
    auto* refresh = new QGroupBox("Watchdog Refresh", page);
    auto* refreshRow = new QHBoxLayout(refresh);
    refreshRow->addWidget(
        addButton("Btn_Write_WD_Refresh2", "Refresh", refresh, [this] { Btn_Write_WD_Refresh2_Click(); }));
    right->addWidget(refresh);
  }
  auto* aids = new QHBoxLayout;
  // Each column gets a trailing stretch so its frames stay at the top, and the row's own stretch
  // keeps the columns to the left.
  for (QVBoxLayout* c : columns) {
    c->addStretch();
    aids->addLayout(c);
  }
  aids->addStretch();

  // A flag frame is built only when the tab has flag rows, so buildFlagFrame always gets at least
  // one row.
  QGroupBox* flags = tab.flags.empty() ? nullptr : buildFlagFrame(tab.flags, page);
  // MODE shows its flags right under the register; the others below their aids.
  if (flags && address == halder::kMode) v->addWidget(flags);
  v->addLayout(aids);
  if (flags && address != halder::kMode) v->addWidget(flags);
  if (!tab.note.empty()) v->addWidget(new QLabel(QString::fromStdString(tab.note), page));
  v->addStretch();
  return page;
}

QGroupBox* Halder::buildRegisterFrame(const halder::RegisterTab& tab, QWidget* page) {
  const halder::RegisterRow& row = tab.row;
  const int address = row.address;
  auto* frame = new QGroupBox(QString::fromStdString(row.frame), page);
  auto* grid = new QGridLayout(frame);
  grid->addWidget(addButton("Btn_Read_" + row.stem, "Read", frame, [this, address] { RegisterRead(address); }), 0, 0);
  grid->addWidget(addButton("Btn_Write_" + row.stem, "Write", frame, [this, address] { RegisterWrite(address); }), 0,
                  1);
  // A sequence button appears only when the row names a sequence caption; AMUX, for instance, has
  // a write caption but no read caption.
  if (!row.seqRead.empty())
    grid->addWidget(addSeqButton("Btn_Seq_Read_" + row.stem, row.seqRead, frame, [this, address] { SeqRead(address); }),
                    1, 0);
  if (!row.seqWrite.empty())
    grid->addWidget(
        addSeqButton("Btn_Seq_Write_" + row.stem, row.seqWrite, frame, [this, address] { SeqWrite(address); }), 1, 1);
  if (address == halder::kInit)
    grid->addWidget(addButton("Btn_Goto_Init_and_Send_Init", "Go To Init + Init", frame,
                              [this] { Btn_Goto_Init_and_Send_Init_Click(); }),
                    0, 2);
  BitCellRow* cells = addCellRow(row.name, row.captions, frame);
  cells->setAccessibleName(QString::fromStdString(row.frame));
  for (int i : row.hidden) cells->setCellHidden(i, true);
  // The cells start from the row's initialCells value, which is 0 unless a builder sets it, as the
  // wetting-current tabs do.
  cells->change([&row](CellRow& c) { c.setValue(row.initialCells); });
  connect(cells, &BitCellRow::cellClicked, this, [this, address](int i) { CellClick(address, i); });
  grid->addWidget(cells, 2, 0, 1, 4, Qt::AlignLeft);
  grid->setColumnStretch(3, 1);
  return frame;
}

QGroupBox* Halder::buildFlagFrame(const std::vector<halder::FlagRow>& rows, QWidget* page) {
  // The frame title comes from the first row. The two CAN01 flag rows share one title, so they
  // share one frame.
  auto* frame = new QGroupBox(QString::fromStdString(rows.front().frame), page);
  auto* grid = new QGridLayout(frame);
  int line = 0;
  for (const auto& row : rows) {
    const std::string name = row.name;
    // The pointer refers into the static tab map behind RegisterTabOf, so it outlives the panel's
    // widgets.
    flagRows_[name] = &row;
    QPushButton* read = addButton(row.readButton, "Read", frame, [this, name] { FlagRead(name); });
    read->setAccessibleName(QString::fromStdString("Read " + row.name).replace('_', ' '));
    grid->addWidget(read, line, 0, Qt::AlignTop);
    BitCellRow* cells = addCellRow(row.name, row.captions, frame);
    cells->setClickable(false);
    cells->setCellSize({58, 48});
    cells->setAccessibleName(QString::fromStdString(row.name));
    for (int i : row.hidden) cells->setCellHidden(i, true);
    grid->addWidget(cells, line++, 1);
  }
  grid->setColumnStretch(2, 1);
  return frame;
}

void Halder::buildOptionFrames(const halder::RegisterTab& tab, QWidget* page, std::vector<QVBoxLayout*>& columns) {
  // Only the MODE tab uses a fixed-width font and a header line. Its captions are padded into
  // columns, and those columns line up only when every character has the same width.
  const bool lowPower = tab.row.address == halder::kMode;
  for (const auto& group : tab.options) {
    optionGroups_[group.name] = {tab.row.address, &group};
    auto* frame = new QGroupBox(QString::fromStdString(group.frame), page);
    auto* v = new QVBoxLayout(frame);
    QFont font = frame->font();
    if (lowPower) {
      font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
      auto* header = new QLabel(group.name == "MODE_Option_VDD_ON" ? halder::kVddOnHeader : halder::kVddOffHeader);
      header->setFont(font);
      // Over the words of the buttons' captions, past their indicators.
      header->setContentsMargins(style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                                     style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing),
                                 0, 0, 0);
      v->addWidget(header);
    }
    // The QButtonGroup makes the buttons exclusive, and each button's id is its index in the
    // group's choices.
    auto* buttons = new QButtonGroup(frame);
    const std::string name = group.name;
    for (int i = 0; i < static_cast<int>(group.choices.size()); ++i) {
      const std::string& caption = group.choices[i].caption;
      auto* b = new QRadioButton(lowPower ? QString::fromStdString(caption) : wrapped(caption), frame);
      b->setFont(font);
      b->setAccessibleName(QString::fromStdString(caption).simplified());
      b->setObjectName(QString::fromStdString(name + "_" + std::to_string(i)));
      buttons->addButton(b, i);
      // This check happens before the toggled signal is connected, so the starting choice does not
      // write any cells.
      if (i == 0 && group.firstSelected) b->setChecked(true);
      // Only the button turning on calls OptionClick, so each change of choice writes the cells
      // once.
      connect(b, &QRadioButton::toggled, this, [this, name, i](bool on) {
        if (on) OptionClick(name, i);
      });
      options_[name][i] = b;
      v->addWidget(b);
    }
    column(columns, group.column)->addWidget(frame);
  }
}

void Halder::buildComboFrames(const halder::RegisterTab& tab, QWidget* page, std::vector<QVBoxLayout*>& columns) {
  for (const auto& table : tab.combos) {
    comboTables_[table.name] = {tab.row.address, &table};
    auto* frame = new QGroupBox(QString::fromStdString(table.frame), page);
    auto* v = new QVBoxLayout(frame);
    std::vector<std::string> texts;
    for (const auto& item : table.items) texts.push_back(item.caption);
    // The AMUX list offers its test-multiplexer channels only with the
    // marker file (added by the load).
    if (table.name == "Combo_Dev_Selection") texts.resize(halder::kAmuxBaseChannels);
    auto* box = new ChoiceCombo(texts, true, frame);
    box->setObjectName(QString::fromStdString(table.name));
    box->setAccessibleName(QString::fromStdString(table.frame));
    // The combo starts by showing the item whose text matches the table's initialText.
    box->showItem(box->findText(QString::fromStdString(table.initialText)));
    const std::string name = table.name;
    connect(box, &ChoiceCombo::chosen, this, [this, name](int i) { ComboClick(name, i); });
    combos_[name] = box;
    v->addWidget(box);
    column(columns, table.column)->addWidget(frame);
  }
}

// ---------------------------------------------------------------- handlers

bool Halder::RegisterRead(int address) {
  const halder::RegisterRow& row = patternTab(address).row;
  // On a failed send the cells keep their old value and false is returned.
  if (!SendHalderWord(Command::Read, address)) return false;
  cells(row.name)->change([this](CellRow& c) { c.paintFrom(g_.WordReceived); });
  return true;
}

bool Halder::RegisterWrite(int address) {
  const halder::RegisterRow& row = patternTab(address).row;
  // writeMask clears bits that must not go out. For AMUX it drops bits 0 to 2, the three hidden
  // Unused cells, whatever they hold.
  return SendHalderWord(Command::Write, address, cells(row.name)->cells().value() & row.writeMask);
}

void Halder::FlagRead(const std::string& flagRow) {
  const halder::FlagRow& row = *flagRows_.at(flagRow);
  // extraData is sent as the command's data. The two CAN01 flag rows share one address and differ
  // only in this value.
  if (!SendHalderWord(Command::Flags, row.address, row.extraData)) return;
  cells(row.name)->change([this](CellRow& c) { c.paintFrom(g_.WordReceived); });
}

void Halder::CellClick(int address, int index) {
  // A click only toggles the one cell; neither the options nor the combos are updated to match.
  cells(patternTab(address).row.name)->change([index](CellRow& c) { c.toggle(index); });
}

void Halder::setCode(int address, const std::vector<int>& cellsHighFirst, const std::string& code) {
  // The code text and the cell list are both highest bit first. For example, VAUX 3/5's "10" on
  // cells {2, 1} gives CodeValue 2 before CellRow::setCode places it.
  const unsigned value = halder::CodeValue(code);
  cells(patternTab(address).row.name)->change([&](CellRow& c) {
    c.setCode(cellsHighFirst.data(), cellsHighFirst.size(), value);
  });
}

void Halder::OptionClick(const std::string& optionArray, int index) {
  const auto& [address, group] = optionGroups_.at(optionArray);
  // An index outside the group's choices yields no code, and the cells are left alone.
  if (const auto code = halder::OptionCode(*group, index)) setCode(address, group->cells, *code);
}

void Halder::ComboClick(const std::string& comboName, int index) {
  const auto& [address, table] = comboTables_.at(comboName);
  // The code is found by the item's text rather than its index, so the shortened AMUX list still
  // maps to the right codes. Text with no match changes nothing.
  const std::string text = combo(comboName)->itemText(index).toStdString();
  if (const auto code = halder::ComboCode(*table, text)) setCode(address, table->cells, *code);
}

void Halder::SeqRead(int address) { appendSequenceRow(patternTab(address).row.seqRead, halder::SeqReadValue(address)); }

void Halder::SeqWrite(int address) {
  const halder::RegisterRow& row = patternTab(address).row;
  // The value is taken from the register's cells as they stand.
  appendSequenceRow(row.seqWrite, halder::SeqWriteValue(address, cells(row.name)->cells().value()));
}

}  // namespace quillet
