! Procedures of the callee-pops convention called many times: a caller that
! also popped, or a callee that did not, would move the stack each call
! (their CHARACTER arguments come without lengths).
subroutine add2(a, b, c, tag)
!$PRAGMA STDCALL (add2)
  integer :: a, b, c
  character(len=3) :: tag
  c = a + b + len(tag)
end subroutine

integer function pick(a, d)
!$PRAGMA STDCALL (pick)
  integer :: a
  real(8) :: d
  pick = a + int(d)
end function

program stdcall_pragma_calls
!$PRAGMA STDCALL (add2, pick)
  integer :: k, i, total, pick
  integer :: marks(3)
  marks = (/ 7, 8, 9 /)
  total = 0
  do i = 1, 1000
    call add2(i, 1, k, 'abc')
    total = total + pick(k, 2.0d0)
  end do
  print *, total, marks
end program
