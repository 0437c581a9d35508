module field_ops
  implicit none
contains
  function smooth(a) result(b)
    real, intent(in) :: a(:,:)
    real :: b(size(a,1), size(a,2))
    b = a
    b(2:size(a,1)-1, 2:size(a,2)-1) = 0.25 * (a(1:size(a,1)-2, 2:size(a,2)-1) + a(3:, 2:size(a,2)-1) &
        + a(2:size(a,1)-1, 1:size(a,2)-2) + a(2:size(a,1)-1, 3:))
  end function smooth
  pure real function clip(x, lo, hi)
    real, intent(in) :: x, lo, hi
    clip = min(max(x, lo), hi)
  end function clip
  elemental real function ramp(x)
    real, intent(in) :: x
    ramp = max(0.0, x)
  end function ramp
end module field_ops

program masks_and_foralls
  use field_ops
  implicit none
  integer, parameter :: n = 8
  real :: t(n,n), u(n,n), v(n,n)
  integer :: i, j, k, lab(n,n)
  logical :: hot(n,n)

  forall (i = 1:n, j = 1:n) t(i,j) = real(mod(i*7 + j*3, 11)) - 4.0
  u = 0.0
  v = -1.0
  where (t > 0.0)
    u = sqrt(t)
    where (t > 4.0)
      v = t - 4.0
    elsewhere
      v = 4.0 - t
    end where
  elsewhere (t < -2.0)
    u = -1.0
  elsewhere
    u = ramp(t + 1.5)
  end where
  write(*,'(a,3f10.4)') 'sums', sum(u), sum(v), sum(t)
  write(*,'(a,3i4)') 'counts', count(u > 0), count(v > 0), count(u == -1.0)

  where (smooth(t) > 1.0) u = smooth(u)
  write(*,'(a,f10.2)') 'smoothed', sum(u)
  hot = smooth(smooth(t)) > 0.5
  write(*,'(a,i4)') 'hot', count(hot)

  forall (i = 2:n-1, j = 2:n-1, hot(i,j))
    t(i,j) = clip(t(i-1,j) + t(i+1,j), -3.0, 3.0)
  end forall
  write(*,'(a,f10.4)') 'after forall', sum(t)

  forall (i = 1:n)
    forall (j = 1:n, j >= i) lab(i,j) = i * 10 + j
    forall (j = 1:n, j < i) lab(i,j) = -(j * 10 + i)
  end forall
  write(*,'(8i5)') (lab(i, :), i = 1, 3)
  forall (i = 1:n, j = 1:n) lab(i,j) = lab(j,i)
  write(*,'(8i5)') lab(1:3, 1:8)

  forall (k = 1:n)
    where (t(k,:) < 0.0) t(k,:) = -t(k,:) * k
  end forall
  write(*,'(a,f10.4,a,f8.3)') 'forall-where', sum(t), ' max', maxval(t)

  u = reshape((/ (real(i), i = 1, n*n) /), (/ n, n /))
  forall (i = 1:n) u(i, :) = u(i, n:1:-1)
  write(*,'(8f5.0)') u(1:2, :)
  forall (i = 1:n-1) u(i+1, :) = u(i, :) + 1000.0
  write(*,'(8f7.0)') u(n, :)
  v = transpose(u)
  where (mod(nint(v), 2) == 0) v = 0.0
  write(*,'(a,f12.1,i4)') 'even-cleared', sum(v), count(v == 0.0)
end program masks_and_foralls
