module um_gridops
  use um_grid
  implicit none
  private
  public :: smooth, pick_row, total, halo_sum
  interface total
     module procedure total_all, total_rows
  end interface
contains
  subroutine smooth()
    real, allocatable :: tmp(:,:)
    integer :: i, j
    allocate(tmp(nx, ny))
    do j = 1, ny
       do i = 1, nx
          tmp(i, j) = (field(i-1,j) + field(i+1,j) + field(i,j-1) + field(i,j+1)) / 4
       end do
    end do
    field(1:nx, 1:ny) = tmp
    deallocate(tmp)
  end subroutine smooth
  subroutine pick_row(j)
    integer, intent(in) :: j
    real, target, save :: keep(100)
    keep(1:nx) = field(1:nx, j)
    row_view => keep(1:nx)
  end subroutine pick_row
  real function total_all()
    total_all = sum(field(1:nx, 1:ny))
  end function total_all
  function total_rows(dim, n) result(t)
    integer, intent(in) :: dim, n
    real :: t(n)
    t = 0
    if (dim == 1) then
       t(1:ny) = sum(field(1:nx, 1:ny), dim=1)
    else
       t(1:nx) = sum(field(1:nx, 1:ny), dim=2)
    end if
  end function total_rows
  real function halo_sum()
    halo_sum = sum(field) - total_all()
  end function halo_sum
end module um_gridops
