! Module procedures whose CHARACTER lengths and array result bounds take
! LEN and LEN_TRIM of CHARACTER expressions of REPEAT: of concatenations,
! substrings, TRIM, ADJUSTL and ADJUSTR of dummies and constants (named
! ones too), elements of CHARACTER dummy arrays, and
! concatenations of REPEAT with them, with trailing blanks, blank
! dummies and no copies; the caller computes each from its actuals.
module repeat_expressions
  implicit none
  character(len=*), parameter :: sep = ', '
contains
  function joined(s, n) result(c)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    character(len=len(repeat(s, 2) // 'x') + len(repeat('ab', n) // s)) :: c
    c = repeat('j', len(c))
  end function
  function trimmed(s, n) result(v)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    integer :: v(len(repeat(trim(s), n)), len_trim(repeat(s // 'ab ', n)) + 1)
    v = 0
  end function
  function cut(s, n) result(c)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    character(len=len(repeat(s(2:), n)) + len(repeat(s(:n), 2)) + len(s(n:n + 1) // '-')) :: c
    c = repeat('c', len(c))
  end function
  function adjusted(s, n) result(v)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    integer :: v(len(adjustl(repeat(s, n))) + 1, len_trim(adjustr(repeat(s, n)) // ' ') + 1)
    v = 0
  end function
  function listed(w, n) result(v)
    character(len=*), intent(in) :: w(:)
    integer, intent(in) :: n
    integer :: v(len(repeat(sep, n)) + len(w(1) // repeat(w(2), n)), len_trim(repeat(sep, n)))
    v = 0
  end function
  subroutine show(s, n, d)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    character(len=len_trim(trim(s) // repeat(' z ', n))), intent(in) :: d
    write (*, '(a, a, a, i4)') '[', d, ']', len(d)
  end subroutine
end module

program module_repeat_text_lengths
  use repeat_expressions
  implicit none
  write (*, '(a, i4)') joined('abc', 1), len(joined('abc', 1))
  write (*, '(3i4)') len(joined('q ', 0)), len(joined('', 3)), len(joined('  ', 2))
  write (*, '(4i4)') shape(trimmed('ab  ', 3)), shape(trimmed('    ', 2))
  write (*, '(2i4)') shape(trimmed('x', 0))
  write (*, '(a, i4)') cut('abcd', 2), len(cut('abcd', 2))
  write (*, '(2i4)') len(cut('abcde', 3)), len(cut('ab', 1))
  write (*, '(4i4)') shape(adjusted(' ab ', 2)), shape(adjusted('   ', 3))
  write (*, '(4i4)') shape(listed((/ 'ab ', 'cd ' /), 2)), shape(listed((/ 'x', 'y' /), 0))
  call show('ab  ', 2, 'abcdefghijklmn')
  call show('    ', 1, 'abcdefghijklmn')
end program
