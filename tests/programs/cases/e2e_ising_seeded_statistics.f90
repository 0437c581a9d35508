module ising_lattice
  implicit none
  integer, parameter :: dp = kind(1d0)
contains
  integer function energy(s, jc, h)
    integer, intent(in) :: s(:, :), jc, h
    energy = -jc * sum(s * (cshift(s, 1, 1) + cshift(s, 1, 2))) - h * sum(s)
  end function energy
  integer function local_field(s, i, j)
    integer, intent(in) :: s(:, :), i, j
    integer :: n, m
    n = size(s, 1); m = size(s, 2)
    local_field = s(modulo(i, n) + 1, j) + s(modulo(i - 2, n) + 1, j) &
         + s(i, modulo(j, m) + 1) + s(i, modulo(j - 2, m) + 1)
  end function local_field
  ! one Metropolis sweep; returns accepted flips and the energy change
  subroutine sweep(s, beta, accepted, de_total)
    integer, intent(inout) :: s(:, :)
    real(dp), intent(in) :: beta
    integer, intent(inout) :: accepted, de_total
    real(dp) :: u(size(s, 1), size(s, 2))
    integer :: i, j, de
    call random_number(u)
    do j = 1, size(s, 2)
       do i = 1, size(s, 1)
          de = 2 * s(i, j) * local_field(s, i, j)
          if (de <= 0 .or. u(i, j) < exp(-beta * de)) then
             s(i, j) = -s(i, j)
             accepted = accepted + 1
             de_total = de_total + de
          end if
       end do
    end do
  end subroutine sweep
end module ising_lattice

program ising_mc
  use ising_lattice
  implicit none
  integer, parameter :: n = 12
  integer :: s(n, n), i, j, acc, det, e0, e1, nseed, k, flips(0:4)
  integer, allocatable :: seed(:), back(:)
  real(dp) :: u1(5), u2(5)
  ! fixed configurations
  s = 1
  print '(a,i0)', 'all up E = ', energy(s, 1, 0)
  print '(a,i0)', 'all up E(h=1) = ', energy(s, 1, 1)
  do j = 1, n
     do i = 1, n
        s(i, j) = 1 - 2 * modulo(i + j, 2)
     end do
  end do
  print '(a,i0)', 'checkerboard E = ', energy(s, 1, 0)
  print '(a,i0)', 'checkerboard magnetisation = ', sum(s)
  s(:, 1:n/2) = 1
  s(:, n/2+1:) = -1
  print '(a,i0)', 'two domains E = ', energy(s, 1, 0)
  ! histogram of local fields on the striped state
  do j = 1, n
     s(:, j) = 1 - 2 * modulo(j / 3, 2)
  end do
  flips = 0
  do j = 1, n
     do i = 1, n
        k = (local_field(s, i, j) * s(i, j) + 4) / 2
        flips(k) = flips(k) + 1
     end do
  end do
  print '(a,5i5)', 'aligned neighbours histogram ', flips
  print '(a,i0)', 'stripes E = ', energy(s, 1, 0)
  ! the generator: same seed gives the same stream
  call random_seed(size=nseed)
  allocate (seed(nseed), back(nseed))
  seed = (/ (1234 + 17 * k, k = 1, nseed) /)
  call random_seed(put=seed)
  call random_number(u1)
  call random_seed(put=seed)
  call random_number(u2)
  print '(a,l1)', 'repeatable ', all(u1 == u2)
  print '(a,l1)', 'in [0,1) ', all(u1 >= 0d0 .and. u1 < 1d0)
  call random_seed(get=back)
  print '(a,l1)', 'get size ok ', size(back) == nseed
  ! Monte Carlo: the energy tracked by flips must equal the recomputed energy
  call random_seed(put=seed)
  s = 1
  e0 = energy(s, 1, 0)
  acc = 0
  det = 0
  do k = 1, 20
     call sweep(s, 0.3_dp, acc, det)
  end do
  e1 = energy(s, 1, 0)
  print '(a,l1)', 'energy bookkeeping ', e0 + det == e1
  print '(a,l1)', 'flips happened ', acc > 0
  print '(a,l1)', 'spins are +-1 ', all(abs(s) == 1)
  ! infinite temperature accepts every flip
  acc = 0
  det = 0
  call sweep(s, 0d0, acc, det)
  print '(a,i0)', 'beta 0 accepted ', acc
  print '(a,l1)', 'beta 0 bookkeeping ', e1 + det == energy(s, 1, 0)
end program ising_mc
