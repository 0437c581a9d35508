! IF, ELSE IF and DO WHILE conditions whose operands build temporaries
! (array constructors, concatenations): the temporaries are released on
! both ways out of the condition, also when .AND. or .OR. decides early.
program condition_temporaries
  implicit none
  integer, parameter :: n = 4
  integer :: pp(n), i, k, hits
  character(len=8) :: s
  pp = (/ 1, 9, 3, 4 /)
  if (any(pp - (/ (i, i = 1, n) /) > 5)) print '(A)', 'yes'
  if (any(pp - (/ (i, i = 1, n) /) > 7)) print '(A)', 'no'
  if (all(pp + (/ (i, i = 1, n) /) > 1) .and. any(pp * (/ (i, i = 1, n) /) == 18)) then
    print '(A)', 'both'
  else if (count(pp > (/ (i, i = 1, n) /)) == 1) then
    print '(A)', 'one'
  else
    print '(A)', 'none'
  end if
  if (count(pp > (/ (i, i = 1, n) /)) == 5 .or. sum(pp - (/ (i, i = 1, n) /)) == 7) print '(A)', 'sum'
  if (pp(1) > 5 .and. any(pp == (/ (i, i = 1, n) /))) print '(A)', 'skipped'
  if (pp(1) < 5 .or. any(pp == (/ (i, i = 1, n) /))) print '(A)', 'early'
  k = 0
  do while (.not. any(pp(1:k) - (/ (i, i = 1, k) /) > 6))
    k = k + 1
  end do
  print '(I3)', k
  ! Many times round: a temporary not released on one way would pile up.
  hits = 0
  do k = 1, 200000
    if (any(pp + k == (/ (i, i = 1, n) /) + 5)) hits = hits + 1
  end do
  print '(I7)', hits
  s = 'ab'
  if (trim(s) // repeat('c', 2) == 'abcc') print '(A)', 'char'
  if (trim(s) // repeat('c', 3) == 'abcc') print '(A)', 'not char'
end program
