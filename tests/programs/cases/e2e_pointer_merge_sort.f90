module items
  implicit none
  type item
    integer :: id
    real :: score
    type(item), pointer :: next => null()
  end type item
  type bucket
    integer :: n = 0
    type(item), pointer :: first => null()
  end type bucket
contains
  recursive function merge_lists(a, b) result(h)
    type(item), pointer :: a, b
    type(item), pointer :: h
    if (.not. associated(a)) then
      h => b
    else if (.not. associated(b)) then
      h => a
    else if (a%score <= b%score) then
      h => a
      h%next => merge_lists(a%next, b)
    else
      h => b
      h%next => merge_lists(a, b%next)
    end if
  end function merge_lists

  recursive subroutine merge_sort(h)
    type(item), pointer :: h
    type(item), pointer :: slow, fast, second
    if (.not. associated(h)) return
    if (.not. associated(h%next)) return
    slow => h
    fast => h%next
    do while (associated(fast))
      fast => fast%next
      if (associated(fast)) then
        slow => slow%next
        fast => fast%next
      end if
    end do
    second => slow%next
    nullify(slow%next)
    call merge_sort(h)
    call merge_sort(second)
    h => merge_lists(h, second)
  end subroutine merge_sort

  subroutine push(b, id, score)
    type(bucket), intent(inout) :: b
    integer, intent(in) :: id
    real, intent(in) :: score
    type(item), pointer :: p
    allocate(p)
    p = item(id, score, b%first)
    b%first => p
    b%n = b%n + 1
  end subroutine push

  subroutine dump(h, label)
    type(item), pointer :: h
    character(len=*), intent(in) :: label
    type(item), pointer :: p
    integer :: k
    write(*, '(a)', advance='no') label
    p => h
    k = 0
    do while (associated(p))
      write(*, '(1x,i0,":",f0.1)', advance='no') p%id, p%score
      p => p%next
      k = k + 1
    end do
    write(*, '(a,i0,a)') ' [', k, ']'
  end subroutine dump

  subroutine free_all(h)
    type(item), pointer :: h
    type(item), pointer :: p
    integer :: ierr
    do while (associated(h))
      p => h%next
      deallocate(h, stat=ierr)
      if (ierr /= 0) print *, 'dealloc failed'
      h => p
    end do
  end subroutine free_all

  real function total(v)
    real, intent(in) :: v(:)
    integer :: k
    total = sum(v * (/ (real(k), k = 1, size(v)) /))
  end function total
end module items

program pointer_sorting
  use items
  implicit none
  type(bucket) :: bk(3)
  type(item), pointer :: all, p
  real, pointer :: grid(:, :), col(:), row(:), rev(:)
  real, target :: store(-2:3, 0:4)
  integer :: i, j, ierr

  do i = 1, 12
    call push(bk(mod(i, 3) + 1), i, real(mod(i * 37, 23)) / 2.0)
  end do
  do i = 1, 3
    call dump(bk(i)%first, 'bucket')
    call merge_sort(bk(i)%first)
    call dump(bk(i)%first, 'sorted')
  end do
  all => merge_lists(bk(1)%first, bk(2)%first)
  all => merge_lists(all, bk(3)%first)
  call dump(all, 'all')
  p => all
  do i = 1, 5
    p => p%next
  end do
  print '(a,i0,l2)', 'sixth ', p%id, associated(p, bk(1)%first) .or. associated(p, bk(2)%first)
  call free_all(all)
  print '(a,l1)', 'all freed ', associated(all)

  do j = 0, 4
    do i = -2, 3
      store(i, j) = real(10 * i + j)
    end do
  end do
  grid => store
  print '(a,4i3)', 'grid bounds ', lbound(grid), ubound(grid)
  col => grid(:, 2)
  row => store(1, :)
  rev => store(3:-2:-2, 4)
  print '(a,6f6.1)', 'col ', col
  print '(a,5f6.1)', 'row ', row
  print '(a,3f6.1,3i3)', 'rev ', rev, lbound(rev), ubound(rev), size(rev)
  print '(a,f8.2)', 'total row ', total(row)
  print '(a,f8.2)', 'total rev ', total(rev)
  rev = -rev
  print '(a,3f6.1)', 'negated store ', store(3, 4), store(1, 4), store(-1, 4)
  allocate(grid(2, 3), stat=ierr)
  grid = reshape((/ (real(i), i = 1, 6) /), (/ 2, 3 /))
  print '(a,i0,2i3,f6.1)', 'new grid ', ierr, shape(grid), sum(grid(2, :))
  print '(a,l1)', 'col still store ', associated(col, store(:, 2))
  deallocate(grid)
  print '(a,l1)', 'grid gone ', associated(grid)
end program pointer_sorting
