module pic_grid
  implicit none
  integer, parameter :: nx = 8, ny = 6
  integer, parameter :: i8 = selected_int_kind(15)
  integer(i8), save :: deposits = 0_i8, wraps = 0_i8
contains
  ! cloud-in-cell deposit of unit charges onto a periodic grid
  subroutine deposit(px, py, rho)
    real(8), intent(in) :: px(:), py(:)
    real(8), intent(out) :: rho(0:nx-1, 0:ny-1)
    integer :: p, i, j, ip, jp
    real(8) :: fx, fy
    rho = 0d0
    do p = 1, size(px)
       i = floor(px(p))
       j = floor(py(p))
       fx = px(p) - i
       fy = py(p) - j
       ip = modulo(i + 1, nx)
       jp = modulo(j + 1, ny)
       if (ip /= i + 1 .or. jp /= j + 1) wraps = wraps + 1_i8
       i = modulo(i, nx)
       j = modulo(j, ny)
       rho(i, j)   = rho(i, j)   + (1 - fx) * (1 - fy)
       rho(ip, j)  = rho(ip, j)  + fx * (1 - fy)
       rho(i, jp)  = rho(i, jp)  + (1 - fx) * fy
       rho(ip, jp) = rho(ip, jp) + fx * fy
       deposits = deposits + 4_i8
    end do
  end subroutine deposit
  function laplacian(f) result(l)
    real(8), intent(in) :: f(:, :)
    real(8) :: l(size(f,1), size(f,2))
    l = cshift(f, 1, 1) + cshift(f, -1, 1) + cshift(f, 1, 2) + cshift(f, -1, 2) - 4d0 * f
  end function laplacian
  function wall_gradient(f) result(g)
    real(8), intent(in) :: f(:, :)
    real(8) :: g(size(f,1), size(f,2))
    g = 0.5d0 * (eoshift(f, 1, 0d0, 1) - eoshift(f, -1, 0d0, 1))
  end function wall_gradient
end module pic_grid

program pic_deposit
  use pic_grid
  implicit none
  integer, parameter :: np = 40
  real(8) :: px(np), py(np), rho(0:nx-1, 0:ny-1), lap(nx, ny), gr(nx, ny)
  real(8) :: colsum(ny), rowsum(nx)
  integer(i8) :: heavy, ncells
  integer :: p, k, hist(0:3)
  logical :: mask(nx, ny)
  integer(kind=8) :: big
  do p = 1, np
     px(p) = modulo(0.37d0 * p * p + 0.5d0, dble(nx)) - 0.25d0 * mod(p, 3)
     py(p) = modulo(1.13d0 * p + 0.2d0, dble(ny))
  end do
  call deposit(px, py, rho)
  print '(a,f10.6)', 'total charge ', sum(rho)
  colsum = sum(rho, dim=1)
  rowsum = sum(rho, dim=2)
  print '(a/(6f9.4))', 'column sums', colsum
  print '(a/(8f8.4))', 'row sums', rowsum
  mask = rho > 1d0
  heavy = count(mask)
  print '(a,i0,a,f9.4)', 'heavy cells ', heavy, ' charge ', sum(rho, mask=mask)
  print '(a/(6f9.4))', 'heavy by column', sum(rho, dim=1, mask=mask)
  lap = laplacian(rho)
  print '(a,l1)', 'laplacian sums to zero ', abs(sum(lap)) < 1d-9
  print '(a,f10.5)', 'laplacian min ', minval(lap)
  print '(a,2i3)', 'laplacian minloc ', minloc(lap)
  gr = wall_gradient(rho)
  print '(a,f10.5)', 'edge gradient left ', sum(gr(1, :))
  print '(a,f10.5)', 'edge gradient right ', sum(gr(nx, :))
  print '(a,f10.5)', 'gradient sum ', sum(gr)
  print '(a/(8f7.3))', 'eoshift row 1 by 2', eoshift(rho(:, 0), 2, -1d0)
  print '(a/(8f7.3))', 'cshift row 1 by -3', cshift(rho(:, 0), -3)
  hist = 0
  do k = 0, ny - 1
     do p = 0, nx - 1
        hist(min(3, int(rho(p, k)))) = hist(min(3, int(rho(p, k)))) + 1
     end do
  end do
  print '(a,4i4)', 'histogram ', hist
  ! repeat deposits to push the 64-bit counter past 32 bits
  ncells = int(nx, i8) * ny
  big = 0
  do k = 1, 3
     call deposit(px, py, rho)
     big = big + ncells * 2147483647_i8
  end do
  print '(a,i0,a,i0)', 'deposits ', deposits, ' wraps ', wraps
  print '(a,i0)', 'big ', big
  print '(a,i0)', 'big mod ', mod(big, 1000000007_i8)
end program pic_deposit
