! Coverage counts: each procedure's entry registers its table, each block
! that starts a line counts its row (a loop's rows once a trip; an ENTRY
! has its own entrance call); prog.cov holds the counts at the end.
program coverage_rows
  integer :: i, k
  k = 0
  do i = 1, 2
    k = k + i
  end do
  call inner(k)
  call second(k)
contains
  subroutine inner(n)
    integer :: n
    print *, n
  end subroutine
end program

subroutine first(n)
  integer :: n
  print *, 'first', n
  return
  entry second(n)
  print *, 'second', n
end subroutine
