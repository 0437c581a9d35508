! Callee-pops procedures called without a frame pointer: arguments pushed
! around spilled loop values must not move the esp-relative slots.
subroutine accumulate(total, step, tag)
!$PRAGMA STDCALL (accumulate)
  integer :: total, step
  character(len=3) :: tag
  total = total + step
  if (tag(1:1) == 'x') total = total + 1000
end subroutine

integer function weigh(a, b, c, d)
!$PRAGMA STDCALL (weigh)
  integer :: a, b, c, d
  weigh = a + 2 * b + 3 * c + 4 * d
end function

program stdcall_pops_omitfp
!$PRAGMA STDCALL (accumulate, weigh)
  integer :: total, i, j, weigh, s
  character(len=3) :: tag
  total = 0
  s = 0
  tag = 'abc'
  do i = 1, 250000
    call accumulate(total, mod(i, 10), tag)
    do j = 1, 3
      s = s + weigh(mod(i, 7), j, mod(total, 5), 1)
    end do
  end do
  print '(2I12)', total, s
  tag = 'xyz'
  call accumulate(total, 1, tag)
  print '(2I12)', total, weigh(1, 1, 1, 1)
end program
