! CASE blocks with no statements: their branches go on to the end of the
! SELECT, past the blocks the optimizer drops.
program select_empty_case
  implicit none
  character(len=4) :: w(4)
  integer :: k, n
  w = (/ 'one ', 'two ', 'oops', 'tree' /)
  do k = 1, 4
    select case (w(k)(1:1))
    case ('o')
    case default
      print '(i3, 1x, a)', k, 'other'
    end select
  end do
  do k = -1, 3
    select case (k)
    case (:0)
    case (1)
      print '(i3, 1x, a)', k, 'one'
    case (2)
    case default
      print '(i3, 1x, a)', k, 'more'
    end select
  end do
  n = 0
  do k = 1, 6
    if (mod(k, 2) == 0) then
    else
      n = n + k
    end if
  end do
  print '(i3)', n
end program
