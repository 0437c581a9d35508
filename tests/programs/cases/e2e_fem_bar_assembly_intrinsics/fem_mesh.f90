module fem_mesh
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  type element
    integer :: nodes(2)
    real(dp) :: length
    real(dp) :: kcoef
  end type element
  type mesh
    integer :: nnode = 0
    real(dp), allocatable :: x(:)
    type(element), allocatable :: el(:)
  end type mesh
contains
  subroutine build_mesh(m, n, a, b, stretch)
    type(mesh), intent(out) :: m
    integer, intent(in) :: n
    real(dp), intent(in) :: a, b, stretch
    integer :: i
    real(dp) :: t(n+1)
    m%nnode = n + 1
    allocate(m%x(n+1), m%el(n))
    t = (/ (real(i-1,dp)/real(n,dp), i = 1, n+1) /)
    m%x = a + (b-a) * t**stretch
    do i = 1, n
      m%el(i)%nodes = (/ i, i+1 /)
      m%el(i)%length = m%x(i+1) - m%x(i)
      m%el(i)%kcoef = 1.0_dp + 0.5_dp * merge(1.0_dp, 0.0_dp, i > n/2)
    end do
  end subroutine build_mesh

  pure function local_stiffness(e) result(k)
    type(element), intent(in) :: e
    real(dp) :: k(2,2)
    k = reshape((/ 1.0_dp, -1.0_dp, -1.0_dp, 1.0_dp /), (/2,2/)) * e%kcoef / e%length
  end function local_stiffness

  pure function local_load(e, f) result(r)
    type(element), intent(in) :: e
    real(dp), intent(in) :: f
    real(dp) :: r(2)
    r = spread(f * e%length / 2.0_dp, 1, 2)
  end function local_load
end module fem_mesh
