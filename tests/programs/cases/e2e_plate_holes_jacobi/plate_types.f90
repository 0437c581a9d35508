! Types and helpers for a plate with holes: the grid, its masks and
! the statistics of a solve.
module plate_types
  implicit none
  integer, parameter :: wp = selected_real_kind(12, 200)

  type plate
    integer :: nx, ny
    real(wp) :: h
    real(wp), pointer :: t(:,:) => null()
    logical, pointer :: hole(:,:) => null()
  end type plate

  type solve_log
    integer :: iters = 0
    real(wp) :: resid = -1.0_wp
    integer :: worst(2) = 0
  end type solve_log

  interface norm_inf
    module procedure norm_inf_1, norm_inf_2
  end interface

contains

  subroutine plate_new(p, nx, ny)
    type(plate), intent(out) :: p
    integer, intent(in) :: nx, ny
    p%nx = nx
    p%ny = ny
    p%h = 1.0_wp / real(max(nx, ny) - 1, wp)
    allocate(p%t(0:nx+1, 0:ny+1), p%hole(0:nx+1, 0:ny+1))
    p%t = 0.0_wp
    p%hole = .false.
  end subroutine plate_new

  subroutine plate_free(p)
    type(plate), intent(inout) :: p
    if (associated(p%t)) deallocate(p%t)
    if (associated(p%hole)) deallocate(p%hole)
    nullify(p%t, p%hole)
  end subroutine plate_free

  real(wp) function norm_inf_1(v) result(r)
    real(wp), intent(in) :: v(:)
    r = maxval(abs(v))
  end function norm_inf_1

  real(wp) function norm_inf_2(a, mask) result(r)
    real(wp), intent(in) :: a(:,:)
    logical, intent(in), optional :: mask(:,:)
    if (present(mask)) then
      r = maxval(abs(a), mask=mask)
    else
      r = maxval(abs(a))
    end if
  end function norm_inf_2

  function column_means(a) result(m)
    real(wp), intent(in) :: a(:,:)
    real(wp) :: m(size(a, 2))
    m = sum(a, dim=1) / real(size(a, 1), wp)
  end function column_means
end module plate_types
