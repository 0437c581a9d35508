program complex_array_results
  implicit none
  complex :: a(2,2), b(2,2), c(2,2), v(4)
  complex(kind(1d0)) :: d(2,3)
  a(:, 1) = (/ (1.0, 2.0), (0.0, -1.0) /)
  a(:, 2) = (/ (2.0, 0.5), (1.0, 1.0) /)
  b = (0.5, 0.0)
  b(2, 2) = (0.0, 1.0)
  c = matmul(a, b)
  write (*, '(a, 8f7.2)') ' matmul:', c
  c = transpose(a)
  write (*, '(a, 8f7.2)') ' transpose:', c
  v = reshape(a, (/ 4 /))
  write (*, '(a, 8f7.2)') ' reshape:', v
  c = reshape((/ (1.0, 1.0), (0.0, 2.0), (3.0, 0.0), (1.0, -1.0) /), (/ 2, 2 /))
  write (*, '(a, 8f7.2)') ' constructor:', c
  d = spread((/ (1d0, -1d0), (2d0, 0.5d0) /), 2, 3)
  write (*, '(a, 4f7.2)') ' spread:', d(:, 3)
  write (*, '(a, 8f7.2)') ' in output:', matmul(b, a)
  write (*, '(a, 2f7.2)') ' sum:', sum(cshift(v, 1) * v)
end program complex_array_results
