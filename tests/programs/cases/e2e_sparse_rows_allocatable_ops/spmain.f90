program sparse_demo
  use sparse_mod
  implicit none
  type(csr) :: a, b, c, list(3)
  real :: x(4), d(4, 4)
  integer :: i
  call init(a, 4, 'lap')
  do i = 1, 4
    call set(a, i, i, 2.0)
    if (i > 1) call set(a, i, i - 1, -1.0)
    if (i < 4) call set(a, i, i + 1, -1.0)
  end do
  x = (/ 1.0, 2.0, 3.0, 4.0 /)
  write(*, '(a,a,i3,4f7.2)') trim(a%name), ' nnz', nnz(a), a * x
  b = a
  call set(b, 1, 4, 10.0)
  call set(b, 2, 2, 5.0)
  write(*, '(a,i3,i3,2f6.1)') 'copy independent', nnz(a), nnz(b), get(a, 2, 2), get(b, 2, 2)
  c = a + b
  write(*, '(a,1x,a,i3)') 'sum', trim(c%name), nnz(c)
  call dense(c, d)
  do i = 1, 4
    write(*, '(4f7.1)') d(i, :)
  end do
  list = a
  list(2) = b
  call init(list(3), 2, 'tiny')
  call set(list(3), 2, 1, 7.5)
  write(*, '(3(a,1x,i0,1x))') (trim(list(i)%name), nnz(list(i)), i = 1, 3)
  write(*, '(4f7.2)') list(2) * x
  list(1) = list(3)
  write(*, '(a,i0,1x,l1,1x,i0)') 'reassigned n=', list(1)%n, allocated(list(1)%rows), size(list(1)%rows)
  call init(b, 1, 'reset')
  write(*, '(a,1x,a,i3,l2)') 'b now', trim(b%name), nnz(b), allocated(b%rows(1)%col)
  write(*, '(a,4f7.2)') 'c*x', c * x
  write(*, '(a,f7.2)') 'dot', dot_product(a * x, c * x)
end program sparse_demo
