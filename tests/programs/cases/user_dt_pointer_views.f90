! Pointers as views: pointer arrays to component sections and strided
! sections, arrays of pointer wrappers sorted without moving the data,
! ASSOCIATED with a target and with another pointer, NULL() in
! constructors, and a pointer array of nodes linked to each other.
module views_mod
  implicit none
  type sample
    integer :: id
    real :: x, w
  end type sample
  type sample_ptr
    type(sample), pointer :: p => null()
  end type sample_ptr
  type ring_node
    integer :: v
    type(ring_node), pointer :: next => null()
  end type ring_node
contains
  subroutine sort_by_x(v)
    type(sample_ptr), intent(inout) :: v(:)
    type(sample_ptr) :: t
    integer :: i, j
    do i = 2, size(v)
      t = v(i)
      j = i - 1
      do while (j >= 1)
        if (v(j)%p%x <= t%p%x) exit
        v(j + 1) = v(j)
        j = j - 1
      end do
      v(j + 1) = t
    end do
  end subroutine sort_by_x

  real function wsum(x, w)
    real, intent(in) :: x(:), w(:)
    wsum = sum(x * w)
  end function wsum

  subroutine scale_view(v, f)
    real, pointer :: v(:)
    real, intent(in) :: f
    v = v * f
  end subroutine scale_view
end module views_mod

program pointer_views
  use views_mod
  implicit none
  type(sample), target :: s(7)
  type(sample_ptr) :: order(7), none
  real, pointer :: xs(:), every2(:)
  real, target :: grid(4, 5)
  real, pointer :: row(:), col(:), blk(:, :)
  type(ring_node), pointer :: ring(:), p
  integer :: i, steps

  s = (/ (sample(i, real(mod(i * 5, 7)) - 2.5, 0.1 * i), i = 1, 7) /)
  xs => s%x
  write (*, '(a,7f6.2)') 'xs   ', xs
  write (*, '(a,i0,1x,i0)') 'bounds ', lbound(xs, 1), ubound(xs, 1)
  every2 => s(1:7:2)%w
  write (*, '(a,4f6.2)') 'w odd', every2
  every2 = every2 * 10.0
  write (*, '(a,7f6.2)') 'w all', s%w
  write (*, '(a,f8.3)') 'wsum ', wsum(xs, s%w)
  call scale_view(xs, -1.0)
  write (*, '(a,7f6.2)') 'neg x', s%x
  write (*, '(a,l2,l2)') 'assoc xs', associated(xs), associated(xs, s%x)
  write (*, '(a,l2)') 'assoc xs to w', associated(xs, s%w)

  do i = 1, 7
    order(i)%p => s(i)
  end do
  call sort_by_x(order)
  write (*, '(a,7i3)') 'order by x', (order(i)%p%id, i = 1, 7)
  write (*, '(a,7i3)') 'data kept ', s%id
  order(1)%p%x = 100.0
  write (*, '(a,f7.2)') 'through wrapper', s(order(1)%p%id)%x
  none = sample_ptr(null())
  write (*, '(a,l2,l2)') 'none', associated(none%p), associated(order(3)%p, s(order(3)%p%id))

  grid = reshape((/ (real(i), i = 1, 20) /), (/ 4, 5 /))
  row => grid(2, :)
  col => grid(:, 4)
  blk => grid(2:3, 2:5:2)
  write (*, '(a,5f5.0)') 'row 2', row
  write (*, '(a,4f5.0)') 'col 4', col
  write (*, '(a,4f5.0)') 'blk  ', blk
  write (*, '(a,2i3)') 'blk shape', shape(blk)
  blk = 0.0
  write (*, '(a,5f5.0)') 'row 2 after', row
  write (*, '(a,l2,l2)') 'row/col', associated(row), associated(row, col)

  allocate(ring(5))
  do i = 1, 5
    ring(i)%v = i * i
    ring(i)%next => ring(mod(i, 5) + 1)
  end do
  p => ring(3)
  steps = 0
  write (*, '(a)', advance='no') 'ring:'
  do
    write (*, '(1x,i0)', advance='no') p%v
    p => p%next
    steps = steps + 1
    if (associated(p, ring(3))) exit
  end do
  write (*, '(a,i0)') ' steps ', steps
  deallocate(ring)
  nullify(p, row)
  write (*, '(a,2l2)') 'after', associated(p), associated(row)
end program pointer_views
