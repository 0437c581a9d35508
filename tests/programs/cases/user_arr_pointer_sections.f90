! Array pointers to strided and reversed sections, assumed-shape dummies
! fed with such sections, automatic arrays, elemental and pure functions in
! FORALL, and internal procedures called in loops.
module ua_ptr_mod
  implicit none
contains
  elemental real(8) function smooth(x, y)
    real(8), intent(in) :: x, y
    smooth = 0.5d0 * (x + y) + 0.125d0 * (x - y)**2
  end function smooth

  pure integer function weight(i, j)
    integer, intent(in) :: i, j
    weight = mod(i * 31 + j * 17, 10)
  end function weight

  subroutine scale_in_place(v, f)
    real(8), intent(inout) :: v(:)
    real(8), intent(in) :: f
    real(8) :: tmp(size(v))
    integer :: i
    tmp = v
    do i = 1, size(v)
      v(i) = f * tmp(size(v) - i + 1)
    end do
  end subroutine scale_in_place

  function running_max(v) result(r)
    real(8), intent(in) :: v(:)
    real(8) :: r(size(v))
    integer :: i
    r(1) = v(1)
    do i = 2, size(v)
      r(i) = max(r(i-1), v(i))
    end do
  end function running_max
end module ua_ptr_mod

program ua_pointer_sections
  use ua_ptr_mod
  implicit none
  integer :: n, i, j
  real(8), allocatable, target :: a(:), m(:,:)
  real(8), pointer :: p(:), q(:,:), col(:)
  integer, allocatable :: w(:,:)
  real(8) :: acc

  read (*,*) n
  allocate (a(n), m(n,n), w(n,n))
  a = (/ (real(i*i, 8) / 10.0d0, i = 1, n) /)
  p => a(n:1:-3)
  print '(a,i4)', 'size p ', size(p)
  print '(5f10.2)', p
  p = p + 100.0d0
  print '(5f10.2)', a
  call scale_in_place(p, 2.0d0)
  print '(5f10.2)', a
  print '(5f10.2)', running_max(a(n:1:-1))
  print '(5f10.2)', smooth(a(1:n-1), a(2:n))

  forall (i = 1:n, j = 1:n) m(i,j) = real(i + 10*j, 8)
  q => m(2:n:2, n:1:-2)
  print '(a,2i4)', 'shape q ', shape(q)
  print '(a,f10.2)', 'q(1,1) ', q(1,1)
  q = transpose(q) * 0.0d0 + q
  col => m(:, 3)
  col(n:1:-1) = col
  print '(5f8.1)', m(:, 3)
  forall (i = 1:n, j = 1:n) w(i,j) = weight(i, j)
  print '(a,i6)', 'weights ', sum(w)
  acc = 0.0d0
  do j = 1, n
    call add_column(j)
  end do
  print '(a,f14.2)', 'weighted total ', acc
  print '(a,l2)', 'associated ', associated(q) .and. associated(p, a(n:1:-3))
  nullify (p, q, col)
contains
  subroutine add_column(jj)
    integer, intent(in) :: jj
    acc = acc + sum(m(:, jj) * w(:, jj))
  end subroutine add_column
end program ua_pointer_sections
