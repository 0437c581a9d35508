module mbitbnd
  implicit none
contains
  function low(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(sum(iand(v, 1)))
    r = 1
  end function
  function halved(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(maxval(ishft(v, -1)))
    r = 2
  end function
  function odd(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(count(btest(v, 0)))
    r = 3
  end function
  function mixed(v, n) result(r)
    integer, intent(in) :: v(:), n
    integer :: r(sum(ior(v, n)) - sum(ieor(v, 2)) + sum(ibits(v, 1, 2)) + maxval(not(v)) + 20)
    r = 4
  end function
  function setclr(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(sum(ibset(v, 3)) - sum(ibclr(v, 0)) + sum(ishftc(v, 1, 4)))
    r = 5
  end function
  function scalars(v, n) result(r)
    integer, intent(in) :: v(:), n
    integer :: r(iand(n, 7):ior(n, 8), count(btest(3, v)) + sum(ishftc(v, n)))
    r = 6
  end function
  function rounded(x, n) result(r)
    real, intent(in) :: x(:)
    integer, intent(in) :: n
    integer :: r(sum(ceiling(x)) + sum(floor(x * n)) + 10)
    r = 7
  end function
end module
module mseqbnd
  implicit none
contains
  function front(v, n) result(r)
    integer, intent(in) :: v(*), n
    integer :: r(sum(v(2:n)))
    r = 8
  end function
  function stepped(v, n) result(r)
    integer, intent(in) :: n, v(*)
    integer :: r(sum(v(n:1:-2)) - count(iand(v(1:n), 1) == 0))
    r = 9
  end function
end module
module mpassbit
  use mbitbnd
  use mseqbnd
end module
