module um_stats
  use um_kinds
  use um_vecs, only: vec3, vlen => norm, operator(+)
  implicit none
  private
  public :: mean, centroid, spread_of
  interface mean
     module procedure mean_r4, mean_r8, mean_i, mean_r8_2
  end interface
contains
  real(sp) function mean_r4(a)
    real(sp), intent(in) :: a(:)
    mean_r4 = sum(a) / size(a)
  end function mean_r4
  real(dp) function mean_r8(a)
    real(dp), intent(in) :: a(:)
    mean_r8 = sum(a) / size(a)
  end function mean_r8
  real(dp) function mean_i(k)
    integer, intent(in) :: k(:)
    mean_i = real(sum(k), dp) / size(k)
  end function mean_i
  function mean_r8_2(a) result(m)
    real(dp), intent(in) :: a(:,:)
    real(dp) :: m(size(a,2))
    integer :: j
    do j = 1, size(a,2)
       m(j) = mean_r8(a(:,j))
    end do
  end function mean_r8_2
  function centroid(v) result(c)
    type(vec3), intent(in) :: v(:)
    type(vec3) :: c
    integer :: i
    c = vec3(0, 0, 0)
    do i = 1, size(v)
       c = c + v(i)
    end do
    c%x = c%x / size(v); c%y = c%y / size(v); c%z = c%z / size(v)
  end function centroid
  real(dp) function spread_of(v)
    type(vec3), intent(in) :: v(:)
    type(vec3) :: c, d
    integer :: i
    c = centroid(v)
    spread_of = 0
    do i = 1, size(v)
       d%x = v(i)%x - c%x; d%y = v(i)%y - c%y; d%z = v(i)%z - c%z
       spread_of = max(spread_of, vlen(d))
    end do
  end function spread_of
end module um_stats
