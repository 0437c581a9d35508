! Module procedures that use a module's ALLOCATABLE and POINTER variables,
! expanded inline (-x+) into callers that USE the module themselves or do
! not: the copy reads and writes the descriptors of the caller's (or the
! copied) module storage, so ALLOCATE, DEALLOCATE, pointer assignment and
! the elements the callers and the procedures called out of line see agree.
module store
  implicit none
  integer :: hits = 0
  integer, allocatable :: buf(:)
  real, pointer :: pv
  real, target :: cell(3) = (/ 1.5, 2.5, 3.5 /)
contains
  subroutine report(tag)
    character(len=*) :: tag
    if (allocated(buf)) then
      print '(a, 1x, i4, i6, 6i5)', tag, hits, size(buf), buf
    else
      print '(a, 1x, i4, a)', tag, hits, ' none'
    end if
  end subroutine report
end module store

module users
  implicit none
contains
  subroutine count_hit(k)
    use store
    integer :: k
    hits = hits + k
    buf(k) = buf(k) + hits
  end subroutine count_hit
  subroutine grow(n)
    use store, only: buf
    integer :: n, i
    if (allocated(buf)) deallocate(buf)
    allocate(buf(n))
    do i = 1, n
      buf(i) = 0
    end do
  end subroutine grow
  real function point_at(i)
    use store, only: pv, cell
    integer :: i
    pv => cell(i)
    pv = pv * 2
    point_at = pv
  end function point_at
  subroutine run_seen(n)
    use store
    integer :: n, i
    call grow(n)
    do i = 1, n
      call count_hit(i)
      buf(i) = buf(i) + 100
    end do
    call report('seen')
  end subroutine run_seen
  subroutine run_unseen(n, t)
    integer :: n, i
    real :: t
    call grow(n + 1)
    t = 0
    do i = 1, n
      call count_hit(i + 1)
      t = t + point_at(mod(i, 3) + 1)
    end do
  end subroutine run_unseen
end module users

program inline_module_descriptors
  use store
  use users
  implicit none
  real :: t
  call run_seen(4)
  call run_unseen(3, t)
  call report('unseen')
  print '(a, f8.2, 3f8.2, f8.2)', 'points:', t, cell, pv
  call grow(2)
  call count_hit(2)
  call report('main')
end program inline_module_descriptors
