module mlowbnd
  implicit none
contains
  function first(n, k) result(r)
    integer, intent(in) :: n, k(n:)
    integer :: r(k(n))
    r = 1
  end function
  function pair(n, k) result(r)
    integer, intent(in) :: n, k(n:)
    integer :: r(k(n + 1):k(n) + k(n + 2))
    r = 2
  end function
  function rest(n, k) result(r)
    integer, intent(in) :: n, k(2*n:)
    integer :: r(sum(k(2*n+1:)) - count(k(:2*n+1) > 2))
    r = 3
  end function
  function grid(n, m) result(r)
    integer, intent(in) :: n, m(n:, 0:)
    integer :: r(m(n, 1), sum(m(n+1, :)) + maxval(m(n:n+1:1, 0)))
    r = 4
  end function
  function letters(n, w) result(r)
    integer, intent(in) :: n
    character(len=*), intent(in) :: w(-n:)
    integer :: r(count(w(-n+1:)(1:1) == 'a'))
    r = 5
  end function
end module
module mlowlen
  implicit none
contains
  function shifted(n, k) result(r)
    integer, intent(in) :: n, k(n:)
    character(len=k(n)) :: r
    r = 'abcdefghij'
  end function
  function trimmed(n, w) result(r)
    integer, intent(in) :: n
    character(len=*), intent(in) :: w(n:)
    character(len=len_trim(w(n + 1))) :: r
    r = w(n + 1)
  end function
  subroutine show(n, k, c)
    integer, intent(in) :: n, k(-n:)
    character(len=k(1 - n) + 1), intent(in) :: c
    print *, len(c), '[', c, ']'
  end subroutine
end module
module mlowpass
  use mlowlen
end module
