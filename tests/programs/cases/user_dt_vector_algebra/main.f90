program vector_algebra
  use geometry_mod
  implicit none
  type(vec3) :: i, j, k, u, w, vs(4)
  type(triangle) :: t
  real(8) :: raw(3)
  logical :: same(4)
  integer :: n

  i = (/ 1d0, 0d0, 0d0 /)
  j = (/ 0d0, 1d0, 0d0 /)
  k = i .x. j
  call vshow('k', k)
  call vshow('j x i', j .x. i)
  write (*, '(a,l2,l2)') 'k == i x j, k /= j x i:', k == (i .x. j), k /= (j .x. i)
  u = 2d0 * i + j * 3d0 - k
  call vshow('u', u)
  call vshow('-u', -u)
  write (*, '(a,f9.4)') '|u| ', vlen(u)
  write (*, '(a,f9.4)') 'u.u ', u .dot. u
  w = u .x. (i + k)
  call vshow('w', w)
  write (*, '(a,f9.4)') 'w.u ', w .dot. u
  write (*, '(a,f9.4)') 'triple', triple(i, j, k)
  raw = w
  write (*, '(a,3f8.2)') 'raw', raw

  t%p(1) = (/ 0d0, 0d0, 0d0 /)
  t%p(2) = (/ 4d0, 0d0, 0d0 /)
  t%p(3) = (/ 0d0, 3d0, 0d0 /)
  call vshow('normal', normal(t))
  write (*, '(a,f9.4)') 'area', area(t)
  call vshow('centroid', centroid(t))

  vs = (/ i, j, k, u /)
  vs = vs + vs(1)
  do n = 1, 4
    call vshow('vs', vs(n))
  end do
  same = vs == (/ (i + i), (i + j), (k + i), (u + i) /)
  write (*, '(a,4l2)') 'same', same
  vs(2:4) = 0.5d0 * vs(1:3)
  write (*, '(a,12f6.2)') 'vs', (vs(n)%c, n = 1, 4)
  write (*, '(a,4f6.2)') 'x of vs', vs%c(1)
end program vector_algebra
