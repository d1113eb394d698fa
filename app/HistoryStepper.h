// Stepping through a statement box's earlier statements with Ctrl+Up and Ctrl+Down, the way a
// shell steps through its command history: the text typed before the first step is kept and
// comes back when stepping past the newest statement, and a recalled statement changed in
// the box keeps the change while the user steps on (until stepping starts afresh).
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

class HistoryStepper {
 public:
  // Whether a step was taken since the last Begin/Reset.
  bool Stepping() const { return stepping_; }
  // Starts afresh over `statements`, the newest first.
  void Begin(QStringList statements);
  // Forgets the statements and every change made while stepping.
  void Reset();

  // The text for the box one statement older (Up) or newer (Down) than the one shown;
  // `shown` is the box's text now. Nullopt when there is nothing further that way.
  std::optional<QString> Older(const QString& shown);
  std::optional<QString> Newer(const QString& shown);
  // The index of the statement the last step gave back as it was stored; nullopt for the
  // typed text or a statement the user had changed.
  std::optional<int> StoredShown() const;

 private:
  void Remember(const QString& shown);
  QString TextAt(int position) const;

  static constexpr int kTyped = -1;  // the position of the text typed before stepping
  QStringList statements_;
  int position_ = kTyped;            // kTyped, or an index into statements_
  std::map<int, QString> changed_;   // texts as the user left them, by position
  bool stepping_ = false;
};
