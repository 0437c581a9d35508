! Local CHARACTER variables whose lengths apply LEN_TRIM, INDEX, SCAN and
! VERIFY to a dummy whose own length is an expression of another dummy.
module texts
  implicit none
contains
  subroutine trimmed(c, n)
    integer, intent(in) :: n
    character(len=n), intent(in) :: c
    character(len=len_trim(c)) :: r
    character(len=index(c, 'c') + 1) :: s
    r = c
    s = c
    print '(i3, 1x, a, a, i3, 1x, a, a)', len(r), r, '|', len(s), s, '|'
  end subroutine
end module

subroutine searched(c, n)
  implicit none
  integer, intent(in) :: n
  character(len=2 * n), intent(in) :: c
  character(len=scan(c, 'xyz', .true.)) :: r
  character(len=verify(c, ' ', .true.) - 1) :: s
  r = c
  s = c
  print '(i3, 1x, a, a, i3, 1x, a, a)', len(r), r, '|', len(s), s, '|'
end subroutine

program automatic_length_inquiry
  use texts
  implicit none
  call trimmed('abc  ', 5)
  call trimmed('xyzabcdef ', 10)
  call trimmed('   ', 3)
  call searched('axbyczd   ', 5)
  call searched('noneof    ', 5)
  call inner('pq r  ', 6)
contains
  subroutine inner(c, n)
    integer, intent(in) :: n
    character(len=n), intent(in) :: c
    character(len=len_trim(c)) :: r
    r = c
    print '(i3, 1x, a, a)', len(r), r, '|'
  end subroutine
end program
