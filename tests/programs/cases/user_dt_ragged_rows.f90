! Ragged rows: an array of rows whose POINTER array components have
! their own bounds (not starting at 1), grown by reallocation, pointer
! functions returning arrays, NULLIFY of components, and ALLOCATE and
! DEALLOCATE with STAT= on the failure paths.
module ragged_mod
  implicit none
  type row
    integer :: first = 1
    real, pointer :: d(:) => null()
  end type row
contains
  subroutine set_row(r, lo, vals)
    type(row), intent(inout) :: r
    integer, intent(in) :: lo
    real, intent(in) :: vals(:)
    if (associated(r%d)) deallocate(r%d)
    allocate(r%d(lo:lo + size(vals) - 1))
    r%d = vals
    r%first = lo
  end subroutine set_row

  subroutine append(r, x)
    type(row), intent(inout) :: r
    real, intent(in) :: x
    real, pointer :: t(:)
    integer :: lo, hi
    if (.not. associated(r%d)) then
      allocate(r%d(r%first:r%first))
      r%d = x
      return
    end if
    lo = lbound(r%d, 1)
    hi = ubound(r%d, 1)
    allocate(t(lo:hi + 1))
    t(lo:hi) = r%d
    t(hi + 1) = x
    deallocate(r%d)
    r%d => t
  end subroutine append

  function positives(r) result(p)
    type(row), intent(in) :: r
    real, pointer :: p(:)
    integer :: n
    n = count(r%d > 0.0)
    allocate(p(n))
    p = pack(r%d, r%d > 0.0)
  end function positives

  real function row_dot(a, b)
    type(row), intent(in) :: a, b
    integer :: lo, hi
    lo = max(lbound(a%d, 1), lbound(b%d, 1))
    hi = min(ubound(a%d, 1), ubound(b%d, 1))
    row_dot = 0.0
    if (hi >= lo) row_dot = dot_product(a%d(lo:hi), b%d(lo:hi))
  end function row_dot

  subroutine show(tag, r)
    character(len=*), intent(in) :: tag
    type(row), intent(in) :: r
    if (.not. associated(r%d)) then
      write (*, '(a,": empty")') tag
    else
      write (*, '(a,": [",i0,":",i0,"]",20f6.1)') tag, lbound(r%d, 1), ubound(r%d, 1), r%d
    end if
  end subroutine show
end module ragged_mod

program ragged_rows
  use ragged_mod
  implicit none
  type(row) :: m(4), keep
  real, pointer :: pos(:)
  real, allocatable :: work(:)
  integer :: i, st

  call set_row(m(1), -2, (/ 1.0, -2.0, 3.0, 4.0 /))
  call set_row(m(2), 0, (/ 0.5, 0.5 /))
  call set_row(m(3), 1, (/ (real(i) - 3.0, i = 1, 6) /))
  m(4)%first = 5
  do i = 1, 4
    call append(m(4), real(i * i))
  end do
  call append(m(2), -7.0)
  do i = 1, 4
    call show('m', m(i))
  end do
  write (*, '(a,4i4)') 'sizes', (size(m(i)%d), i = 1, 4)
  write (*, '(a,4i4)') 'lbounds', (lbound(m(i)%d, 1), i = 1, 4)
  write (*, '(a,f7.2)') 'm1.m3', row_dot(m(1), m(3))
  write (*, '(a,f7.2)') 'm2.m3', row_dot(m(2), m(3))
  write (*, '(a,f7.2)') 'm1.m4', row_dot(m(1), m(4))
  write (*, '(a,3f6.1)') 'elements', m(1)%d(-2), m(3)%d(6), m(4)%d(8)
  m(3)%d(2:5:3) = m(1)%d(-1:0)
  call show('m3 patched', m(3))

  pos => positives(m(3))
  write (*, '(a,i0,a,10f6.1)') 'positives(', size(pos), ')', pos
  deallocate(pos)

  keep = m(1)
  nullify(m(1)%d)
  call show('m1 nullified', m(1))
  call show('keep', keep)
  keep%d(-2) = 99.0
  call append(m(1), 5.0)
  call show('m1 again', m(1))
  deallocate(keep%d, stat=st)
  write (*, '(a,i0)') 'dealloc keep stat ', st

  allocate(work(3), stat=st)
  write (*, '(a,i0)') 'alloc stat ', st
  allocate(work(5), stat=st)
  write (*, '(a,l2)') 'second alloc fails', st /= 0
  deallocate(work)
  deallocate(work, stat=st)
  write (*, '(a,l2)') 'second dealloc fails', st /= 0
  write (*, '(a,l2)') 'allocated', allocated(work)
end program ragged_rows
