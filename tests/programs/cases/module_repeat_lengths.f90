! Module procedures whose CHARACTER lengths and array result bounds take
! LEN and LEN_TRIM of REPEAT of a CHARACTER constant or dummy, under TRIM
! too, with trailing blanks and no copies; the caller computes each
! length from its actuals.
module repeat_lengths
  implicit none
contains
  function pairs(k) result(c)
    integer, intent(in) :: k
    character(len=len(trim(repeat('ab', k)))) :: c
    c = repeat('y', len(c))
  end function
  function table(s, k) result(v)
    character(len=*), intent(in) :: s
    integer, intent(in) :: k
    integer :: v(len_trim(repeat(s, k)), len(repeat(s, k + 1)))
    v = 0
  end function
  function mixed(k) result(c)
    integer, intent(in) :: k
    character(len=len(trim(repeat('a  ', k))) + len(repeat('xyz', 2 * k))) :: c
    c = repeat('w', len(c))
  end function
end module

program module_repeat_lengths
  use repeat_lengths
  implicit none
  write (*, '(a, 2i4)') pairs(3), len(pairs(3)), len(pairs(0))
  write (*, '(4i4)') size(table('ab ', 2), 1), size(table('ab ', 2), 2), size(table('   ', 2), 1), size(table('q', 0), 1)
  write (*, '(3i4)') len(mixed(1)), len(mixed(3)), len(mixed(0))
end program
