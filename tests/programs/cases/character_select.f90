! SELECT CASE on CHARACTER selectors: single values, ranges with and
! without bounds, the default, values shorter than the selector.
program character_select
  character(len=5) :: w
  character(len=3) :: words(8)
  integer :: k
  words(1) = 'cat'
  words(2) = 'dog'
  words(3) = 'a'
  words(4) = 'm'
  words(5) = 'zz'
  words(6) = 'b'
  words(7) = 'pig'
  words(8) = 'cow'
  do k = 1, 8
    w = words(k)
    select case (w)
    case ('cat', 'dog')
      print *, k, 'pet'
    case ('n':'q')
      print *, k, 'n to q'
    case (:'b')
      print *, k, 'up to b'
    case ('y':)
      print *, k, 'from y'
    case default
      print *, k, 'other'
    end select
    select case (words(k))
    case ('c':'cz')
      print *, '  c word'
    case ('m')
      print *, '  m'
    end select
  end do
end program
