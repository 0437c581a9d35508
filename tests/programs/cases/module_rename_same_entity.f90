! Two local names a USE gives one entity are no clash: the same name
! renamed twice, and two names another module passes on for one variable,
! named constant, procedure, type or generic name (a generic name joins a
! type and its own specifics too). A local name of two entities is usable
! unreferenced.
module base_ents
  implicit none
  integer :: count = 3, other = 4
  integer, parameter :: limit = 9
  type pair
    integer :: a, b
  end type
  interface pair
    module procedure make_pair
  end interface
  interface twice
    module procedure twice_i
  end interface
contains
  function make_pair(k) result(p)
    integer, intent(in) :: k
    type(pair) :: p
    p = pair(k, -k)
  end function
  integer function twice_i(i)
    integer, intent(in) :: i
    twice_i = 2 * i
  end function
  subroutine hello()
    print '(a)', 'hello'
  end subroutine
end module

module two_names
  use base_ents, only: count, tally => count, limit, cap => limit, hello, greet => hello, &
                       pair, couple => pair, twice, double => twice, twice_i
  implicit none
end module

program module_rename_same_entity
  use two_names, only: n => count, n => tally, l => limit, l => cap, h => hello, h => greet, &
                       p => pair, p => couple, t => twice, t => double
  use base_ents, only: c => count, c => count, x => count, x => other
  use two_names, only: d => double, d => twice_i
  implicit none
  type(p) :: v
  n = n + 1
  v = p(n)
  print '(5i4)', n, l, c, t(v%a), d(5)
  print '(2i4)', v
  v = p(7, 8)
  print '(2i4)', v
  call h()
end program
