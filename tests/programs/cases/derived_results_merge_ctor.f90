! Derived-type and CHARACTER array function results (rearranging
! intrinsics and user functions) as MERGE's sources, as values of array
! and scalar structure components and as array-constructor items.
module dt_results_types
  implicit none
  type pt
    integer :: i
  end type pt
  type row
    type(pt) :: a(3)
  end type row
  type one
    type(pt) :: b
  end type one
  type names
    character(len=2) :: c(3)
  end type names
contains
  function rev(x) result(r)
    type(pt), intent(in) :: x(:)
    type(pt) :: r(size(x))
    integer :: k
    do k = 1, size(x)
      r(k) = x(size(x) + 1 - k)
    end do
  end function rev
  function tens(k) result(r)
    integer, intent(in) :: k
    type(pt) :: r
    r = pt(10 * k)
  end function tens
  function crev(x) result(r)
    character(len=2), intent(in) :: x(3)
    character(len=2) :: r(3)
    r = x(3:1:-1)
  end function crev
end module dt_results_types

program dt_results_merge
  use dt_results_types
  implicit none
  type(pt) :: y(3), z(3), g(2, 3), h(3, 2), q(2, 3), p(6)
  type(row) :: v
  type(one) :: u
  type(names) :: nm
  character(len=2) :: c(3), d(3), e(6), f(2, 3)
  logical :: m(3)
  integer :: k
  y = (/ (pt(k), k = 1, 3) /)
  m = (/ .true., .false., .true. /)
  c = (/ 'ab', 'cd', 'ef' /)
  g%i = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 2, 3 /))
  ! MERGE of rearranged and user-function results.
  z = merge(cshift(y, 1), y, m)
  print *, 'merge cshift ', z%i
  z = merge(eoshift(y, 1, pt(9)), y, m)
  print *, 'merge eoshift', z%i
  z = merge(y, pack(y, (/ .true., .true., .true. /)), m)
  print *, 'merge pack   ', z%i
  z = merge(rev(y), cshift(y, -1), m)
  print *, 'merge user   ', z%i
  z = merge(merge(y, rev(y), m), reshape(g, (/ 3 /)), .not. m)
  print *, 'merge nested ', z%i
  h = transpose(g)
  q = merge(spread(y, 1, 2), transpose(h), reshape((/ m, m /), (/ 2, 3 /)))
  print *, 'merge spread ', q%i
  ! Rearranging functions of rearranged results.
  z = reshape(cshift(y, 1), (/ 3 /))
  print *, 'reshape      ', z%i
  p = reshape(transpose(g), (/ 6 /))
  print *, 'transpose    ', p%i
  q = cshift(spread(y, 1, 2), 1, 2)
  print *, 'cshift spread', q%i
  q = cshift(transpose(h), 1, 2)
  print *, 'cshift trans ', q%i
  z = eoshift(rev(y), 1, pt(8))
  print *, 'eoshift user ', z%i
  ! Structure constructors: array and scalar components.
  v = row(cshift(y, 1))
  print *, 'row cshift   ', v%a%i
  v = row(merge(cshift(y, 1), y, m))
  print *, 'row merge    ', v%a%i
  v = row(rev(y))
  print *, 'row user     ', v%a%i
  v = row(pack(g, g%i > 3))
  print *, 'row pack     ', v%a%i
  v = row(y(2))
  print *, 'row scalar   ', v%a%i
  u = one(y(3))
  print *, 'one element  ', u%b%i
  u = one(tens(4))
  print *, 'one user     ', u%b%i
  u = one(merge(y(1), y(3), .false.))
  print *, 'one merge    ', u%b%i
  ! Array constructors.
  p = (/ cshift(y, 1), y /)
  print *, 'items cshift ', p%i
  p = (/ rev(y), eoshift(y, -1, pt(0)) /)
  print *, 'items user   ', p%i
  ! CHARACTER.
  d = merge(cshift(c, 1), c, m)
  print *, 'char merge   ', d
  d = merge(crev(c), eoshift(c, 1, 'zz'), m)
  print *, 'char user    ', d
  nm = names(cshift(c, -1))
  print *, 'char row     ', nm%c
  e = (/ cshift(c, 1), crev(c) /)
  print *, 'char items   ', e
  e = reshape(cshift(c, 1), (/ 6 /), pad = c)
  print *, 'char reshape ', e
  d = eoshift(pack(c, m .or. .true.), -1, 'xx')
  print *, 'char eoshift ', d
  f = transpose(reshape(cshift(c, -1), (/ 3, 2 /), pad = crev(c)))
  print *, 'char transp  ', f
  ! An output item.
  print *, 'item merge   ', merge(cshift(y, 1), y, m)
end program dt_results_merge
