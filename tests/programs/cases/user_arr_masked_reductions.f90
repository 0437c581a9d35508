! Reductions with DIM and MASK on 2-D and 3-D arrays, zero-sized sections,
! WHERE/ELSEWHERE inside loops, and FORALL with strides of either sign.
program ua_masked_reductions
  implicit none
  integer :: n1, n2, n3, i, j, k, z
  real(8), allocatable :: g(:,:,:), s2(:,:), s1(:)
  integer, allocatable :: im(:,:), loc2(:), cnt(:)
  logical, allocatable :: msk(:,:)
  real(8) :: emptysum
  integer :: ploc(2)

  read (*,*) n1, n2, n3, z
  allocate (g(n1,n2,n3), s2(n1,n3), s1(n2), im(n1,n2), loc2(n2), cnt(n1), msk(n1,n2))
  forall (i = 1:n1, j = 1:n2, k = 1:n3) g(i,j,k) = real(mod(i*7 + j*5 + k*3, 13), 8) - 6.0d0
  s2 = sum(g, dim=2)
  print '(a,f10.2)', 'sum dim 2 total ', sum(s2)
  print '(6f8.2)', s2(:,1)
  s1 = maxval(sum(g, dim=3), dim=1)
  print '(6f8.2)', s1
  print '(a,3i4)', 'maxloc 3-D ', maxloc(g)
  print '(a,3i4)', 'minloc masked ', minloc(g, mask = g > 0.0d0)
  print '(a,f12.2)', 'product dim ', sum(product(g(:, 1:2, 1) + 7.0d0, dim=1))

  forall (i = 1:n1, j = 1:n2) im(i,j) = mod(i*j + i, 9) - 4
  msk = im > 0
  cnt = count(msk, dim=2)
  print '(10i4)', cnt
  print '(10i4)', count(msk, dim=1)
  loc2 = maxloc(im, dim=1)
  print '(10i4)', loc2
  print '(10i4)', minloc(im, dim=2, mask=msk)
  print '(a,2l2)', 'any/all ', any(im > 3), all(im > -5)
  print '(10l2)', any(msk, dim=2)
  print '(10l2)', all(im >= -4, dim=1)
  print '(a,i6,i6)', 'masked max/min ', maxval(im, mask=msk), minval(im, mask=.not.msk)
  ploc = maxloc(im, mask = mod(im, 2) == 0)
  print '(a,2i4)', 'even maxloc ', ploc

  ! zero-sized sections: z is 0 from the input
  emptysum = sum(g(1:z, :, :))
  print '(a,f6.2,i4)', 'empty sum, size ', emptysum, size(g(1:z, :, 1))
  print '(a,l2,l2)', 'empty any/all ', any(msk(1:z, :)), all(msk(1:z, :))
  print '(a,i4)', 'empty count ', count(msk(z+1:z, :))
  print '(a,2i4)', 'empty maxloc ', maxloc(im(1:z, 1:z))
  print '(a,l2)', 'empty maxval is -huge ', maxval(im(1:z, 1)) == -huge(1)

  ! WHERE and ELSEWHERE in a loop over planes
  do k = 1, n3
    where (g(:,:,k) > 2.0d0)
      g(:,:,k) = 2.0d0
    elsewhere (g(:,:,k) < -2.0d0)
      g(:,:,k) = -2.0d0
    elsewhere
      g(:,:,k) = g(:,:,k) * 0.5d0
    end where
  end do
  print '(a,f10.3,2f8.3)', 'clipped ', sum(g), maxval(g), minval(g)
  ! FORALL with negative and non-unit strides
  forall (i = n1:1:-2) im(i, :) = -i
  forall (j = 1:n2:3, i = 2:n1:2) im(i, j) = 100 + j
  print '(10i5)', im(:, 1)
  print '(10i5)', im(2, :)
  ! nested WHERE with a mask on a section of stride -1
  where (im(n1:1:-1, 1) < 0)
    cnt = 1
  elsewhere
    cnt = 0
  end where
  print '(10i3)', cnt
end program ua_masked_reductions
