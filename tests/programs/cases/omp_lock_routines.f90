! The OpenMP lock routines: a simple lock guards a shared counter (set and
! test forms), a nestable lock is set again by its owner; the DYNAMIC and
! NESTED routines are there (what they report the implementation decides).
program omp_lock_routines
  use omp_lib
  implicit none
  integer(kind=omp_lock_kind) :: lck
  integer(kind=omp_nest_lock_kind) :: nlck
  integer :: i, total, tries, depth, held
  logical :: got
  call omp_init_lock(lck)
  call omp_init_nest_lock(nlck)
  total = 0
  tries = 0
!$omp parallel do private(got)
  do i = 1, 200
    if (mod(i, 2) == 0) then
      call omp_set_lock(lck)
      total = total + i
      call omp_unset_lock(lck)
    else
      do
        got = omp_test_lock(lck)
        if (got) exit
      end do
      total = total + i
      tries = tries + 1
      call omp_unset_lock(lck)
    end if
  end do
  print '(a,2i7)', 'simple', total, tries
  depth = 0
  held = 0
!$omp parallel do private(i) reduction(max:held)
  do i = 1, 40
    call omp_set_nest_lock(nlck)
    call omp_set_nest_lock(nlck)
    held = max(held, omp_test_nest_lock(nlck))
    depth = depth + 1
    call omp_unset_nest_lock(nlck)
    call omp_unset_nest_lock(nlck)
    call omp_unset_nest_lock(nlck)
  end do
  print '(a,2i5)', 'nested', depth, held
  call omp_set_lock(lck)
  print '(a,l2)', 'test while set', omp_test_lock(lck)
  call omp_unset_lock(lck)
  call omp_destroy_lock(lck)
  call omp_destroy_nest_lock(nlck)
  call omp_set_dynamic(.true.)
  call omp_set_nested(.true.)
  got = omp_get_dynamic() .or. omp_get_nested()
end program
