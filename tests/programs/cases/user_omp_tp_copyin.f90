! THREADPRIVATE COMMON blocks set from the master's copy by COPYIN,
! kept from one region to the next, and a SAVEd threadprivate local.
program user_omp_tp_copyin
  use omp_lib
  implicit none
  integer :: seed, calls, buf(4)
  real(8) :: scale
  common /rng/ seed, calls
  common /work/ buf, scale
!$omp threadprivate(/rng/, /work/)
  integer :: total, errs, ntot

  seed = 12345; calls = 0
  buf = (/ 1, 2, 3, 4 /); scale = 2.5d0
  total = 0; errs = 0; ntot = 0
!$omp parallel copyin(/rng/, /work/) reduction(+:total, errs, ntot)
  if (seed /= 12345 .or. calls /= 0) errs = errs + 1
  if (any(buf /= (/ 1, 2, 3, 4 /)) .or. scale /= 2.5d0) errs = errs + 1
  seed = seed + omp_get_thread_num()
  call draw(total)
  call draw(total)
  buf = buf * (omp_get_thread_num() + 1)
  ntot = ntot + 1
!$omp end parallel
  print *, 'errors after copyin', errs
  print *, 'master calls', calls, ' seed', seed

  ! second region: each thread still has its own copy from the first
  errs = 0
!$omp parallel reduction(+:errs)
  if (calls /= 2) errs = errs + 1
  if (buf(2) /= 2 * (omp_get_thread_num() + 1)) errs = errs + 1
  if (seed /= 12345 + omp_get_thread_num()) errs = errs + 1
!$omp end parallel
  print *, 'errors kept', errs

  ! copyin again resets every copy to the master's
  seed = 7; calls = 100
  errs = 0
!$omp parallel copyin(/rng/) reduction(+:errs)
  if (seed /= 7 .or. calls /= 100) errs = errs + 1
  call bump_counter(errs)
!$omp end parallel
  print *, 'errors reset', errs
  call bump_counter(errs)
  print *, 'master counter check', errs
end program user_omp_tp_copyin

subroutine draw(total)
  implicit none
  integer, intent(inout) :: total
  integer :: seed, calls
  common /rng/ seed, calls
!$omp threadprivate(/rng/)
  calls = calls + 1
  total = total + 1
end subroutine draw

subroutine bump_counter(errs)
  use omp_lib
  implicit none
  integer, intent(inout) :: errs
  integer, save :: counter = 0
!$omp threadprivate(counter)
  counter = counter + 1
  if (counter > 2) errs = errs + 1
end subroutine bump_counter
