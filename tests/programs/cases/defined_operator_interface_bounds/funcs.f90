function head(a, k) result(r)
  use vec_type
  type(vec), intent(in) :: a
  integer, intent(in) :: k
  real :: r(min(k, a%n))
  r = a%v(:size(r))
end function head

function twice(a) result(r)
  use vec_type
  type(vec), intent(in) :: a
  real :: r(size(a%v))
  r = a%v * 2
end function twice
