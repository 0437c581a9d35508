! SPREAD, RESHAPE and TRANSPOSE tricks: outer products, block matrices,
! Vandermonde rows, PACK/UNPACK round trips.
program ua_spread_reshape
  implicit none
  integer :: n, m, i, j
  real(8), allocatable :: v(:), w(:), outer(:,:), outer2(:,:), vand(:,:), blk(:,:)
  integer, allocatable :: grid(:,:), flat(:), packed(:)
  logical, allocatable :: mask(:,:)

  read (*,*) n, m
  allocate (v(n), w(m), outer(n,m), outer2(n,m), vand(n,n), blk(2*n,2*n))
  v = (/ (real(i, 8) / 2.0d0, i = 1, n) /)
  w = (/ (real(m - j + 1, 8), j = 1, m) /)
  outer = spread(v, dim=2, ncopies=m) * spread(w, dim=1, ncopies=n)
  do j = 1, m
    do i = 1, n
      outer2(i,j) = v(i) * w(j)
    end do
  end do
  print '(a,l2)', 'outer product by SPREAD ok', all(outer == outer2)
  print '(a,f12.4)', 'outer sum ', sum(outer)
  ! Vandermonde: v(i)**(j-1)
  vand = spread(v, 2, n) ** spread(real((/ (j - 1, j = 1, n) /), 8), 1, n)
  print '(a,f16.6)', 'vandermonde last column sum ', sum(vand(:,n))
  print '(5f12.4)', vand(min(n,3),:)
  ! block matrix [A 0; 0 A^T] built with RESHAPE and TRANSPOSE
  blk = 0.0d0
  blk(1:n,1:n) = vand
  blk(n+1:,n+1:) = transpose(vand)
  print '(a,l2)', 'block symmetric pieces ', all(blk(n+1:,n+1:) == transpose(blk(1:n,1:n)))
  print '(a,f16.6)', 'block trace ', sum((/ (blk(i,i), i = 1, 2*n) /))

  allocate (grid(n,m), flat(n*m), mask(n,m))
  flat = (/ (i, i = 1, n*m) /)
  grid = reshape(flat, (/ n, m /))
  print '(a,2i4)', 'grid(n,1), grid(1,m) ', grid(n,1), grid(1,m)
  grid = reshape(flat, (/ n, m /), order = (/ 2, 1 /))
  print '(a,2i4)', 'row-major grid(n,1), grid(1,m) ', grid(n,1), grid(1,m)
  print '(6i4)', reshape(grid, (/ m*n /))
  ! RESHAPE with padding
  print '(7i4)', reshape((/ 1, 2, 3 /), (/ 7 /), pad = (/ -1, -2 /))
  mask = mod(grid, 3) == 0
  allocate (packed(count(mask)))
  packed = pack(grid, mask)
  print '(a,i4,a)', 'packed ', size(packed), ' multiples of 3:'
  print '(10i4)', packed
  grid = unpack(-packed, mask, grid)
  print '(a,i6)', 'after unpack sum ', sum(grid)
  print '(a,i6)', 'negatives ', count(grid < 0)
  ! SPREAD of a scalar, and along dim 1 of a section
  print '(4i4)', spread(7, 1, 4)
  print '(a,i6)', 'spread section sum ', sum(spread(grid(1,:), 1, 3))
  ! sums along each dimension
  print '(8i6)', sum(grid, dim=1)
  print '(8i6)', sum(grid, dim=2)
  print '(a,l2)', 'transpose twice ', all(transpose(transpose(grid)) == grid)
end program ua_spread_reshape
