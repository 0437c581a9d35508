module atom_data
  implicit none
  integer(8) :: big = 0_8
  real(8) :: flip = 3.0d0
  real :: ratio = 4.0
  logical :: all_even = .true., any_odd = .false.
  complex :: zsum = (0.0, 0.0)
  integer :: mask_and = -1, mask_or = 0, ixor = 0
end module atom_data

program user_omp_atomic_forms
  use atom_data
  implicit none
  integer :: i, j
  integer :: bins(0:4)
  complex :: zred
  real(8) :: prodr

  bins = 0
!$omp parallel do private(j)
  do i = 1, 400
    j = mod(i, 5)
!$omp atomic
    big = big + int(i, 8) * 1000000_8
!$omp atomic
    flip = 10.0d0 - flip
!$omp atomic
    ratio = 8.0 / ratio
!$omp atomic
    all_even = all_even .and. (mod(i, 2) == 0 .or. i > 0)
!$omp atomic
    any_odd = any_odd .or. (mod(i, 2) == 1)
!$omp atomic
    mask_and = iand(mask_and, ior(i, 256))
!$omp atomic
    mask_or = ior(mask_or, i)
!$omp atomic
    ixor = ieor(ixor, i)
!$omp atomic
    bins(j) = bins(j) + j + 1
!$omp atomic
    bins(4 - j) = bins(4 - j) - 1
  end do
!$omp end parallel do
  write(*,'(a,i16)') 'big', big
  write(*,'(a,f8.3,f8.3)') 'flip/ratio', flip, ratio
  write(*,'(a,2l2)') 'logicals', all_even, any_odd
  write(*,'(a,3i8)') 'masks', mask_and, mask_or, ixor
  write(*,'(a,5i6)') 'bins', bins

  zred = (0.0, 0.0)
  prodr = 1.0d0
!$omp parallel do reduction(+:zred) reduction(*:prodr)
  do i = 1, 64
    zred = zred + cmplx(real(i), -real(mod(i, 3)))
    if (mod(i, 16) == 0) prodr = prodr * 2.0d0
  end do
!$omp end parallel do
  write(*,'(a,2f10.2,f8.1)') 'complex sum, product', zred, prodr

!$omp parallel
!$omp critical (zs)
  zsum = zsum + (1.0, 2.0)
!$omp end critical (zs)
!$omp end parallel
  write(*,'(a,l2)') 'zsum ratio', aimag(zsum) == 2.0 * real(zsum)
end program user_omp_atomic_forms
