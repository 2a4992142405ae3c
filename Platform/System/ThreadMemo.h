#pragma once

#include <memory>

namespace kestrune {

/// Answers that a thread keeps while the outermost of nested memos lives on it: made around one piece of work, so that
/// what the work asks many times is worked out once. `Answers` is the record its owner keeps, complete only where the
/// owner defines it, which is why a memo is derived from this with its constructor and destructor defined there.
template <class Answers> class ThreadMemo {
public:
    ThreadMemo(const ThreadMemo&) = delete;
    ThreadMemo& operator=(const ThreadMemo&) = delete;

    /// The answers of this thread's outermost memo, or null while none lives.
    static Answers* current() { return s_current; }

protected:
    ThreadMemo()
    {
        if (!s_current) {
            m_answers = std::make_unique<Answers>();
            s_current = m_answers.get();
        }
    }
    ~ThreadMemo()
    {
        if (m_answers)
            s_current = nullptr;
    }

private:
    std::unique_ptr<Answers> m_answers;
    static inline thread_local Answers* s_current = nullptr;
};

} // namespace kestrune
