! Compiled with -Kcover: the coverage tables and calls do not change what
! the program does (in MASM text too, where each table row carries its
! file name's address).
module shapes
contains
  integer function area(w, h)
    integer :: w, h
    area = w * h
  end function
end module

program coverage_counts
  use shapes
  integer :: i, s
  s = 0
  do i = 1, 5
    if (mod(i, 2) == 0) then
      s = s + area(i, 2)
    else
      s = s - 1
    end if
  end do
  print '(i0)', s
  call report(s)
end program

subroutine report(k)
  integer :: k
  if (k > 5) print '(a,1x,i0)', 'large', k
end subroutine
