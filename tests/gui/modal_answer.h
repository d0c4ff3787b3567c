#pragma once
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers modal dialogs from inside their own event loop. Answers still pending when a
// test ends are cancelled, so none reaches into a finished test.
inline int& ModalAnswerRound() {
    static int round = 0;
    return round;
}

inline void CancelModalAnswers() { ++ModalAnswerRound(); }

// Polls until a modal dialog is open, then hands it to the answer, which must close it.
inline void AnswerNextModal(std::function<void(QWidget*)> answer, int triesLeft = 500, int round = -1) {
    if (round < 0) round = ModalAnswerRound();
    QTimer::singleShot(10, [answer = std::move(answer), triesLeft, round]() mutable {
        if (round != ModalAnswerRound()) return;
        if (QWidget* modal = QApplication::activeModalWidget()) {
            answer(modal);
        } else if (triesLeft > 0) {
            AnswerNextModal(std::move(answer), triesLeft - 1, round);
        }
    });
}
