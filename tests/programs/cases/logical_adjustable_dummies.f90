! LOGICAL dummy arrays of bounds known at entry: default and LOGICAL(1)
! elements, rank one and two with a lower bound, passed on as an
! assumed-size actual, in array expressions and reductions.
subroutine flip(n, m, q, p, s)
  integer, intent(in) :: n, m
  logical :: q(n), p(2:m, n)
  logical(1) :: s(n)
  integer :: i
  q = .not. q
  do i = 1, n
    p(:, i) = q(i) .neqv. (i > 3)
  end do
  s = q
  call show(n, s)
  print '(i3, 2l2)', count(p), any(p(2, :)), all(q .or. .not. q)
end subroutine
subroutine show(n, s)
  integer, intent(in) :: n
  logical(1) :: s(*)
  print '(8l2)', s(1:n)
end subroutine
program logical_adjustable_dummies
  logical :: q(5), p(3, 5)
  logical(1) :: s(5)
  q = (/ .true., .false., .true., .true., .false. /)
  call flip(5, 4, q, p, s)
  print '(5l2)', q
  print '(15l2)', p
end program
