! Callee-pops procedures under the aligned-stack prologue without a frame
! pointer: pushed arguments must not move the esp-relative slots.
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

program stdcall_pops_alignsp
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
