! Faults the run-time checks report with the optimizer's preexecution and
! evaluation-order options on: a subscript past the extent of an
! assumed-shape dummy given a section, in a loop; a substring of an
! assumed-length dummy given a substring; an actual of the wrong type to
! an external subroutine; an array assignment of sections of run-time
! extents that do not conform (the last: it ends the run).
program checks_optimized_misses
  integer :: a(10), n, m
  real :: x, b(10), c(10)
  character(len=10) :: w
  a = (/ (i, i = 1, 10) /)
  w = 'abcdefghij'
  n = 5
  m = 4
  call sum_after(a(2:10:2), n)
  call part(w(3:6), n)
  x = 1.5
  call take_int(x)
  b = 1.0
  c = 2.0
  b(1:m) = c(2:m + 2)
  print *, 'not reached'
contains
  subroutine sum_after(v, k)
    integer :: v(:), k, i, t
    t = 0
    do i = 1, k
      t = t + v(i + 1)
    end do
    if (t /= 0) print *, 'summed'
  end subroutine
  subroutine part(s, k)
    character(len=*) :: s
    integer :: k
    print *, s(2:k)
  end subroutine
end program

subroutine take_int(i)
  integer :: i
  print *, 'took'
end subroutine
